// Whole runs of kohsim on the headless machine, driven by key scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness.h"
#include "kohsim/core/cluster_file.h"
#include "kohsim/core/clusters.h"
#include "kohsim/program.h"
#include "pc/crt.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace kohsim {
namespace {

using pc::KeyScript;
using rn::testing::ReadText;
using testing::TempFolder;

// Runs the program to its end. The first key of a script closes the title
// window and is the first menu command.
int RunProgram(pc::HeadlessMachine& hm, const KeyScript& keys, Program& p) {
  hm.Feed(keys);
  // The program's own exit code; the tests expect 0 for a normal end.
  return hm.Run([&] { MainMenuLoop(p); });
}

// Runs the program until the script runs out, leaving the screen as it
// stood then. Fails the test if the program ends before.
void RunUntilKeysEnd(pc::HeadlessMachine& hm, const KeyScript& keys, Program& p) {
  hm.Feed(keys);
  // The exception is the expected way out: the program asks for a key the script no longer has. It
  // unwinds the menu loop, but the machine and p belong to the caller, so screen and state can
  // still be examined afterwards. Other exceptions pass through and fail the test.
  try {
    hm.Run([&] { MainMenuLoop(p); });
    ADD_FAILURE() << "the program ended before its keys ran out";
  } catch (const pc::ScriptExhausted&) {
  }
}

pc::HeadlessOptions Quick(int driver = 3) {
  pc::HeadlessOptions o;
  o.graph_driver = driver;
  o.idle_limit = std::chrono::seconds(3);  // a run without keys ends after 3 s
  return o;
}

// The 1-based column where text starts on a row, 0 when it is not there.
int ColumnOf(const pc::HeadlessMachine& hm, int row, const std::string& text) {
  const std::string r = hm.Row(row);
  const size_t at = r.find(text);
  if (at == std::string::npos) return 0;
  // Columns are characters, the row is UTF-8.
  int col = 1;
  for (size_t i = 0; i < at; ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. With "║ab" on the row,
    // "ab" is found at byte offset 3, but only the first of the three bytes of the frame character
    // counts, which gives column 2.
    if ((static_cast<unsigned char>(r[i]) & 0xC0) != 0x80) ++col;
  }
  return col;
}

// The pictures are for looking at; no test here compares them.
void Shot(pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(testing::OutputDir() / (name + ".png"));
}

// Keys that define seven random clusters (maximum dimension 0.5) and 30
// random initial weights, starting at the main menu.
KeyScript& RandomSetup(KeyScript& k) {
  // C opens the cluster dialog, n declines loading from a file, 7 is the count and A picks random
  // ones; Esc closes the result. P, 30 and A do the same for the weights. The keys are appended to
  // the caller's script and leave the program at the menu, so the next key is a menu command.
  return k.Text("Cn7A").Text("0.5").Enter().Esc().Text("P30").Enter().Text("A").Esc();
}

TEST(ProgramTest, TitleKeyActsAsTheFirstCommand) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Key('c'), p);
  EXPECT_EQ(hm.Text(25, 7, 27), "Le dados de arquivo (s/n): ");
  // 213 is the code page 437 corner ╒, so the dialog's frame stands one row above and one column
  // left of its text.
  EXPECT_EQ(hm.Char(24, 6), 213);
  Shot(hm, "kohsim_file_question");

  // A key without a command leaves the menu waiting for the next one.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  // x closes the title and means nothing to the menu, f asks about saving, and n ends the program
  // without a file.
  EXPECT_EQ(RunProgram(hm2, KeyScript().Key('x').Key('f').Key('n'), p2), 0);
  EXPECT_EQ(hm2.KeysLeft(), 0u);
  EXPECT_EQ(hm2.machine().text.cursor_start, 6) << "cursor shown at the end";
  EXPECT_EQ(hm2.Attr(40, 12), 0x07);
  EXPECT_EQ(hm2.Char(2, 1), ' ') << "screen cleared at the end";
}

TEST(ProgramTest, MainScreenAndTitleScreenshot) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  // With an empty script the program stops at its first request for a key, while the title window
  // is still up.
  RunUntilKeysEnd(hm, KeyScript(), p);
  EXPECT_EQ(hm.Text(22, 10, 36), " Simulador Gráfico do aprendizado de");
  Shot(hm, "kohsim_title");
}

TEST(ProgramTest, RandomClustersAndWeights) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Text("Cn7A").Text("0.5").Enter(), p);
  EXPECT_EQ(hm.Text(29, 20, 20), "Clusters   Sorteados");
  // Random clusters share the probability evenly: 100 / 7 = 14.3 after rounding.
  EXPECT_EQ(hm.Text(52, 22, 5), "14.3%");
  Shot(hm, "kohsim_random_clusters");
  EXPECT_TRUE(p.st.clustersDefined);
  EXPECT_TRUE(p.st.probabilitiesDefined);
  EXPECT_EQ(p.st.clusters.count, 7);
  // Holds for clusters from any source: random, typed or loaded ones must lie inside the unit
  // circle.
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(ClusterInsideUnitCircle(p.st.clusters, k)) << k;

  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k2;
  RandomSetup(k2);
  // The first S is the simulation command, the second picks Simples, which takes the weights as
  // they are and starts without another prompt.
  RunUntilKeysEnd(hm2, k2.Text("S").Text("S"), p2);
  // The run has started.
  EXPECT_EQ(hm2.machine().display, pc::DisplayMode::Graphics);
  EXPECT_EQ(p2.st.neurons.count, 30);
  EXPECT_TRUE(p2.st.weightsDefined);
  for (int i = 1; i <= 30; ++i) {
    // Random weights are drawn from the quarter of the unit circle where both coordinates are zero
    // or more. Typed weights may be negative.
    EXPECT_GE(p2.st.neurons.initialWx[i], Real6(0));
    EXPECT_GE(p2.st.neurons.initialWy[i], Real6(0));
    EXPECT_TRUE(WeightInsideUnitCircle(p2.st.neurons.initialWx[i], p2.st.neurons.initialWy[i]));
  }
}

TEST(ProgramTest, RandomDimensionTooLargeIsReported) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Text("Cn3A").Text("1E9").Enter(), p);
  EXPECT_EQ(hm.Text(26, 17, 26), "Dimensão Máx grande demais");
  EXPECT_EQ(hm.Attr(30, 17), 0x4E);
  EXPECT_FALSE(p.st.clustersDefined) << "nothing drawn";
  Shot(hm, "kohsim_dimension_too_large");

  // Esc, and the dimension is asked again.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  // After Esc only the dimension is asked again. Count and mode are kept, so 0.4 follows directly,
  // and three clusters get 100 / 3 = 33.3 percent each.
  RunUntilKeysEnd(hm2, KeyScript().Text("Cn3A").Text("1E9").Enter().Esc().Text("0.4").Enter(), p2);
  EXPECT_EQ(hm2.Text(52, 22, 5), "33.3%");
  EXPECT_TRUE(p2.st.clustersDefined);
  EXPECT_EQ(p2.st.clusters.count, 3);
}

TEST(ProgramTest, TypedClustersAndPercentages) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("Cn3U").Text("T");
  // A rectangle takes four numbers. Once they are accepted the dialog moves on to the next cluster
  // by itself.
  k.Text("R").Text("0.4").Enter().Text("0.4").Enter().Text("0.4").Enter().Text("0.4").Enter();
  // A circle that does not fit is refused; Enter does not close the box.
  k.Text("C").Text("0.5").Enter().Text("0.5").Enter().Text("0.3").Enter();
  // The Enter goes to a copy, so k still ends at the open error box when the next script is built
  // from it.
  RunUntilKeysEnd(hm, KeyScript(k).Enter(), p);
  EXPECT_EQ(hm.Text(4, 20, 34), " Definicao do Cluster incorreta   ") << "box on the left for a circle";
  EXPECT_EQ(hm.Text(44, 19, 9), "  x = 0.5") << "circle fields still on the right";
  Shot(hm, "kohsim_cluster_error");

  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k2(k);
  k2.Esc();                                                       // close the box
  k2.Text("C").Text("0.5").Enter().Text("0.5").Enter().Text("0.29").Enter();  // fits
  k2.Esc();                                                       // cluster 3 left alone
  // Only the first two of three percentages are typed, the last one being the rest to 100. 60 + 50
  // is already 110, so no rest is left for cluster 3.
  k2.Text("P").Text("60").Enter().Text("50").Enter();             // refused
  RunUntilKeysEnd(hm2, k2, p2);
  EXPECT_EQ(hm2.Text(28, 22, 22), "Percentuais Incorretos");
  EXPECT_EQ(hm2.Attr(28, 22), 0x4E);
  EXPECT_FALSE(p2.st.probabilitiesDefined);
  EXPECT_EQ(p2.st.clusters.kind[1], ClusterKind::Rectangle);
  EXPECT_EQ(p2.st.clusters.rectWidth[1], Real6(0.4));
  EXPECT_EQ(p2.st.clusters.kind[2], ClusterKind::Circle);
  EXPECT_EQ(p2.st.clusters.circleRadius[2], Real6(0.29));
  EXPECT_EQ(p2.st.clusters.kind[3], ClusterKind::Rectangle) << "left with Esc";
  // Leaving a cluster with Esc is allowed and keeps its start values, here a rectangle of width
  // zero.
  EXPECT_EQ(p2.st.clusters.rectWidth[3], Real6(0));
  EXPECT_EQ(p2.st.clusters.probability[1], Real6(60)) << "typed values stay";
  Shot(hm2, "kohsim_percentages_refused");

  // The key that closes the box is the next answer: P asks again.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  KeyScript k3(k2);
  // This P does two things: it closes the error box and answers the question behind it. 50 and 25
  // then leave 25 for cluster 3.
  k3.Text("P").Text("50").Enter().Text("25").Enter();
  RunUntilKeysEnd(hm3, k3, p3);
  EXPECT_TRUE(p3.st.probabilitiesDefined);
  EXPECT_EQ(p3.st.clusters.probability[1], Real6(50));
  EXPECT_EQ(p3.st.clusters.probability[3], Real6(25));
  EXPECT_EQ(hm3.Text(28, 9, 4), "Tipo") << "back at the Tipo/Probabilidade question";
}

TEST(ProgramTest, CountKeysAndEscAtTheModeQuestions) {
  // Only a digit from 1 to 7 counts, with no Enter; Esc at the mode
  // question keeps the new count without percentages.
  pc::HeadlessMachine hm(Quick());
  Program p;
  // A percentage left in the table must not make the probabilities count as defined; the flag
  // alone decides that.
  p.st.clusters.probability[1] = 100;
  // x, 9, 0 and 8 are skipped while the prompt waits, and 2 is taken at once.
  RunUntilKeysEnd(hm, KeyScript().Text("Cnx908").Text("2").Esc(), p);
  EXPECT_EQ(p.st.clusters.count, 2);
  EXPECT_FALSE(p.st.probabilitiesDefined);
  EXPECT_FALSE(p.st.clustersDefined);
  EXPECT_EQ(hm.Attr(30, 7) >> 4, 0) << "dialog cleared";

  // The weights dialog: Esc at its mode question keeps the count and the
  // flag.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  // Esc comes before random or typed weights are chosen, so the three neurons keep the start
  // weight 0.01. The flag is set all the same, and a simulation can start from these weights.
  RunUntilKeysEnd(hm2, KeyScript().Text("Cn1A").Text("0.5").Enter().Esc().Text("P3").Enter().Esc(), p2);
  EXPECT_TRUE(p2.st.weightsDefined);
  EXPECT_EQ(p2.st.neurons.count, 3);
  EXPECT_EQ(p2.st.neurons.initialWx[2], Real6(0.01));
}

TEST(ProgramTest, PercentagesBeyondTheRangeOfARealAreRefused) {
  // Two huge negative percentages would make the rest too large for a
  // real: refused like a sum above 100.
  pc::HeadlessMachine hm(Quick());
  Program p;
  // The rest would be 100 + 1E38 + 1E38, about 2E38, while a six-byte real ends near 1.7E38. The
  // sum has to be caught before it overflows.
  RunUntilKeysEnd(hm, KeyScript().Text("Cn3UP").Text("-1E38").Enter().Text("-1E38").Enter(), p);
  EXPECT_EQ(hm.Text(28, 22, 22), "Percentuais Incorretos");
  EXPECT_FALSE(p.st.probabilitiesDefined);
  // A single negative one only raises the rest.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  RunUntilKeysEnd(hm2, KeyScript().Text("Cn2UP").Text("-20").Enter(), p2);
  EXPECT_TRUE(p2.st.probabilitiesDefined);
  // The rest is 100 - (-20) = 120. Individual percentages are not held to the range 0 to 100; what
  // matters is that the rest can be formed.
  EXPECT_EQ(p2.st.clusters.probability[2], Real6(120));
}

TEST(ProgramTest, NeuronCountPromptRefusesOutOfRange) {
  struct Case {
    const char* typed;
    int count;  // 0: refused
  };
  const Case cases[] = {{"30.9", 30}, {"1", 1}, {"0.5", 0}, {"-3", 0},
                        {"31", 0},    {"65537", 0}, {"1E10", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The initial-weights dialog.
    pc::HeadlessMachine hm(Quick());
    Program p;
    // A cluster is defined first because the weights dialog does not open without one. The count
    // is typed right after P.
    RunUntilKeysEnd(hm, KeyScript().Text("Cn1A").Text("0.5").Enter().Esc().Text("P").Text(c.typed).Enter(),
                    p);
    if (c.count == 0) {
      EXPECT_EQ(ColumnOf(hm, 15, "Erro:Tem de estar entre 1 e 30"), 25);
      EXPECT_EQ(hm.Attr(30, 15), 0x4E);
      EXPECT_EQ(p.st.neurons.count, 0);
    } else {
      EXPECT_EQ(hm.Text(30, 9, 9), "Aleatório");
      EXPECT_EQ(p.st.neurons.count, c.count);
    }
    // The count prompt of Convexa.
    pc::HeadlessMachine hm2(Quick());
    Program p2;
    // The count prompt offers a default that Enter would take. Esc drops it so that another number
    // can be typed.
    RunUntilKeysEnd(hm2, KeyScript().Text("SC").Esc().Text(c.typed).Enter(), p2);
    if (c.count == 0) {
      EXPECT_EQ(ColumnOf(hm2, 15, "Erro:Tem de estar entre 1 e 30"), 25);
      EXPECT_EQ(p2.st.neurons.count, 0);
    } else {
      // The count was accepted, but with neither clusters nor probabilities Convexa cannot preset
      // its weights, so the run is refused. The new count stays in the state even so.
      EXPECT_EQ(hm2.Text(25, 7, 28), "Pesos Iniciais não definidos");
      EXPECT_EQ(p2.st.neurons.count, c.count);
    }
  }
  // After a refusal and Esc the prompt comes again; Enter gives 10.
  pc::HeadlessMachine hm(Quick());
  Program p;
  // Esc and 0 give a refused count, the next Esc closes the error box, and the prompt returns with
  // its default. The first Enter takes 10 neurons, the second the default minimum radius 0.08.
  RunUntilKeysEnd(hm, KeyScript().Text("SA").Esc().Text("0").Enter().Esc().Enter().Enter(), p);
  EXPECT_EQ(p.st.neurons.count, 10);
  EXPECT_EQ(p.st.training.minRadius, Real6(0.08));
}

TEST(ProgramTest, TrainingKindBoxWaitsForOneOfItsLetters) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  // Esc, x, F, Enter and an arrow key are read and ignored; this box cannot be left without
  // choosing a kind. The script therefore runs out with the box still open and the kind unchanged.
  RunUntilKeysEnd(hm, KeyScript().Text("S").Esc().Text("xF").Enter().Ext(pc::key::Down), p);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(ColumnOf(hm, 7, "Tipo de Treinamento"), 30);
  EXPECT_EQ(hm.Text(36, 8, 3), "ART");
  // The letter to press is white on blue (0x1F), the rest of the word light grey on blue (0x17).
  EXPECT_EQ(hm.Attr(36, 8), 0x1F);
  EXPECT_EQ(hm.Attr(37, 8), 0x17);
  EXPECT_EQ(hm.Text(36, 10, 7), "Kohonen");
  Shot(hm, "kohsim_training_kind");
  EXPECT_EQ(p.st.trainingKind, TrainingKind::Simples);

  // The Kohonen prompt shows its default; Enter takes it.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  // A small k works as well as a capital K.
  RunUntilKeysEnd(hm2, KeyScript().Text("Sk"), p2);
  EXPECT_EQ(hm2.Text(22, 8, 18), "Distancia Minima =");
  EXPECT_EQ(hm2.Text(41, 8, 12), "0.05(ou ESC)");
  Shot(hm2, "kohsim_kind_prompt");
}

TEST(ProgramTest, SimulationWithoutWeightsShowsTheBoxAndKeepsTheKey) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  // S, Simples: no weights; the key V that closes the box opens the view.
  RunUntilKeysEnd(hm, KeyScript().Text("SS").Text("V"), p);
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
  // The error box sounds one tone of 1000 Hz, and nothing else in this run makes a sound.
  EXPECT_EQ(hm.Tones(), std::vector<unsigned>{1000});
  EXPECT_EQ(p.st.plotScale, 380);

  pc::HeadlessMachine hm2(Quick());
  Program p2;
  RunUntilKeysEnd(hm2, KeyScript().Text("SS"), p2);
  EXPECT_EQ(hm2.Text(25, 7, 28), "Pesos Iniciais não definidos");
  EXPECT_EQ(hm2.Attr(25, 7), 0x4E);
  EXPECT_EQ(hm2.Char(23, 6), 201);
  Shot(hm2, "kohsim_weights_undefined");
}

// A run of Simples with exactly three presentations: each Esc comes while
// the first presentation after it is drawn.
TEST(ProgramTest, RunPauseQuestionsAndTheTable) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  RandomSetup(k);
  k.Text("SS");                  // Simples, the run starts
  // Esc pauses the run and asks whether to continue. S continues and leads to a second question,
  // whether the conscience is on; N ends the run and leads to the question about the table
  // instead.
  k.Esc().Text("S").Text("S");   // continue, conscience on
  k.Esc().Text("S").Text("N");   // continue, conscience off
  k.Esc().Text("N");             // end
  k.Text("S");                   // show the table
  RunUntilKeysEnd(hm, k, p);
  EXPECT_EQ(p.st.training.presentations, 3);
  // Either the last answer, conscience off, or the reset after the run accounts for the 0.
  EXPECT_EQ(p.st.training.conscienceFactor, 0);
  EXPECT_EQ(hm.Text(21, 8, 37), "Apresentação das 10 últimas iterações");
  EXPECT_EQ(hm.Text(24, 9, 29), "Número total de iterações : 3");
  EXPECT_EQ(hm.Text(15, 11, 33), " Vencedor          Wx          Wy");
  EXPECT_EQ(hm.Attr(16, 11), 0x0F);
  // With no more than ten presentations the table rows and the history entries start together at
  // 1, so row 1 shows history.winner[1].
  for (int row = 1; row <= 3; ++row) {
    const std::string line = hm.Text(15, 11 + row, 40);
    EXPECT_EQ(line.substr(0, 9), "Neuronio ") << row;
    const std::string expected = "Neuronio " + std::to_string(p.st.history.winner[row]);
    // Compared as a prefix, because the weights follow the neuron number on the same row.
    EXPECT_EQ(line.substr(0, expected.size()), expected);
  }
  EXPECT_EQ(hm.Text(15, 15, 9), "         ") << "only three rows";
  EXPECT_EQ(hm.Char(5, 6), 218);
  Shot(hm, "kohsim_last_presentations");

  // The key that closes the table is the next command; the question box is
  // removed afterwards and the conscience terms are cleared.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k2(k);
  // x is no command, so the menu just waits after it. That leaves the screen as the end of the
  // simulation command left it.
  k2.Text("x");
  RunUntilKeysEnd(hm2, k2, p2);
  EXPECT_EQ(hm2.Text(30, 7, 10), "          ");
  EXPECT_EQ(hm2.Attr(30, 7), 0x07);
  EXPECT_EQ(hm2.Text(5, 3, 10), "   Cluster") << "menu bar stays";
  // The reset happens after the table has been closed, not when the run stops.
  for (int i = 1; i <= 30; ++i) {
    EXPECT_EQ(p2.st.neurons.winCount[i], 0);
    EXPECT_EQ(p2.st.neurons.bias[i], Real6(0));
  }
}

TEST(ProgramTest, ConvexaAndArtRunAtOnceAndRestoreTheWeights) {
  struct Case {
    char kind;
    double preset;
  };
  for (const Case c : {Case{'C', 0.57735}, Case{'A', 0.0}}) {
    SCOPED_TRACE(c.kind);
    // Clusters and probabilities, no initial-weights dialog.
    pc::HeadlessMachine hm(Quick());
    Program p;
    KeyScript k;
    // Random clusters bring their probabilities with them, which is what Convexa and ART need in
    // order to set the weights themselves.
    k.Text("Cn2A").Text("0.5").Enter().Esc();
    // The Enter takes the default of 10 neurons.
    k.Text("S").Key(static_cast<uint8_t>(c.kind)).Enter();
    if (c.kind == 'A') k.Enter();  // the minimum radius
    RunUntilKeysEnd(hm, k, p);
    EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
    EXPECT_TRUE(p.st.weightsDefined);
    EXPECT_EQ(p.st.neurons.count, 10);
    // The keys run out in the middle of the run, so the preset is still in place here. The restore
    // is seen only in the second script, which ends the run properly.
    EXPECT_EQ(p.st.neurons.initialWx[3], Real6(c.preset));
    EXPECT_GT(p.st.training.presentations, 0);

    pc::HeadlessMachine hm2(Quick());
    Program p2;
    KeyScript k2(k);
    // Esc pauses, the first N ends the run and the second declines the table. Only then do the
    // saved weights come back, here the start values 0.01 and 0.
    k2.Esc().Text("N").Text("N");
    RunUntilKeysEnd(hm2, k2, p2);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(p2.st.neurons.initialWx[i], Real6(0.01)) << "restored after the run";
      EXPECT_EQ(p2.st.neurons.wy[i], Real6(0)) << "current weights restored too";
    }
  }
}

TEST(ProgramTest, KohonenTakesTheTypedMinimumDistance) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  RandomSetup(k);
  k.Text("SK").Esc().Text("0.2").Enter();
  // The pause gives the run time for more than ten presentations before Esc arrives. Without it
  // the run would be stopped almost at once, as in the test with three presentations.
  k.Pause(1000).Esc().Text("N").Text("N");
  RunUntilKeysEnd(hm, k, p);
  EXPECT_EQ(p.st.trainingKind, TrainingKind::Kohonen);
  EXPECT_EQ(p.st.training.minDistance, Real6(0.2));
  EXPECT_GT(p.st.training.presentations, 10);
}

TEST(ProgramTest, CountTypedForConvexaStaysForSimples) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("Cn2A").Text("0.5").Enter().Esc().Text("P5").Enter().Text("A").Esc();
  // Enter accepts the default 10 in place of the 5 given in the weights dialog. The weights are
  // restored after the Convexa run, the count is not, so the Simples run that follows works with
  // 10 neurons.
  k.Text("SC").Enter().Esc().Text("N").Text("N");
  k.Text("SS").Esc().Text("N").Text("N");
  RunUntilKeysEnd(hm, k, p);
  EXPECT_EQ(p.st.neurons.count, 10);
  EXPECT_EQ(p.st.trainingKind, TrainingKind::Simples);
}

TEST(ProgramTest, TypedWeightsInGroupsOfFour) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("Cn1A").Text("0.5").Enter().Esc().Text("P5").Enter().Text("U");
  k.Text("0.5").Enter().Text("0.5").Enter();
  // The point (0.8, 0.8) lies 1.13 from the origin, outside the unit circle; (0.5, 0.5) at 0.71
  // was accepted as W1.
  k.Text("0.8").Enter().Text("0.8").Enter();  // outside: refused
  RunUntilKeysEnd(hm, k, p);
  EXPECT_EQ(hm.Text(57, 12, 21), "   Peso incorreto    ");
  EXPECT_EQ(hm.Char(24, 24), 212) << "first group's frame reaches row 24";
  EXPECT_EQ(hm.Text(33, 13, 3), "W1 ");
  // The entries stand three rows apart, at rows 13, 16, 19 and 22, so four fill the frame.
  EXPECT_EQ(hm.Text(33, 22, 3), "W4 ");
  Shot(hm, "kohsim_weight_error");

  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k2(k);
  // After the box is closed W2 is asked again from its first coordinate; W1 is not repeated.
  k2.Esc().Text("-0.5").Enter().Text("-0.5").Enter();
  k2.Text("0.1").Enter().Text("0.2").Enter().Text("0.3").Enter().Text("0.4").Enter();
  RunUntilKeysEnd(hm2, k2, p2);
  // The second group holds W5 alone.
  EXPECT_EQ(hm2.Text(33, 13, 3), "W5 ");
  EXPECT_EQ(hm2.Char(24, 15), 212);
  // The frame now ends at row 15. A blank below it shows that the taller frame of the first group
  // was removed.
  EXPECT_EQ(hm2.Char(24, 16), ' ');
  Shot(hm2, "kohsim_typed_weights");
  EXPECT_EQ(p2.st.neurons.initialWx[2], Real6(-0.5));
  // Typed values go into the current weights as well as the initial ones.
  EXPECT_EQ(p2.st.neurons.wy[4], Real6(0.4));
}

TEST(ProgramTest, WeightsDialogWithoutClusters) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Text("P").Text("V"), p);
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics) << "the closing key was V";
  EXPECT_FALSE(p.st.weightsDefined);
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  RunUntilKeysEnd(hm2, KeyScript().Text("P"), p2);
  EXPECT_EQ(ColumnOf(hm2, 7, "Clusters não definidos"), 28);
}

TEST(ProgramTest, SaveAndLoadClusterFiles) {
  TempFolder folder;
  Program saved;
  {
    pc::HeadlessMachine hm(Quick());
    KeyScript k;
    k.Text("Cn2U").Text("T");
    k.Text("R").Text("0.4").Enter().Text("0.3").Enter().Text("0.2").Enter().Text("0.1").Enter();
    k.Text("C").Text("-0.5").Enter().Text("0").Enter().Text("0.4").Enter();
    k.Text("P").Text("70").Enter().Esc();
    k.Text("Fs").Text("dados").Enter();
    k.Text("F");  // saved: ends at once
    EXPECT_EQ(RunProgram(hm, k, saved), 0);
    EXPECT_EQ(hm.KeysLeft(), 0u);
  }
  EXPECT_TRUE(saved.st.dataFileUsed);
  const std::string text = ReadText("dados.koh");
  EXPECT_EQ(text.substr(0, 24), "2\r\nTRUE\r\nrectangle\r\ncirc");
  EXPECT_NE(text.find(" 7.0000000000E+01\r\n 3.0000000000E+01\r\n"), std::string::npos);

  // Loading gives the same clusters; F then ends at once.
  pc::HeadlessMachine hm(Quick());
  Program loaded;
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("Cs").Text("dados").Enter().Text("F"), loaded), 0);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_TRUE(loaded.st.clustersDefined);
  EXPECT_TRUE(loaded.st.probabilitiesDefined);
  EXPECT_TRUE(loaded.st.dataFileUsed);
  const ClusterTable& a = saved.st.clusters;
  const ClusterTable& b = loaded.st.clusters;
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(b.kind[1], ClusterKind::Rectangle);
  EXPECT_EQ(b.kind[2], ClusterKind::Circle);
  EXPECT_EQ(b.rectX[1], a.rectX[1]);
  EXPECT_EQ(b.rectHeight[1], a.rectHeight[1]);
  EXPECT_EQ(b.circleX[2], a.circleX[2]);
  EXPECT_EQ(b.circleRadius[2], a.circleRadius[2]);
  EXPECT_EQ(b.probability[2], Real6(30));

  // Saving over it asks first; n leaves the file alone and F asks again.
  pc::HeadlessMachine hm2(Quick());
  Program again;
  KeyScript k2;
  k2.Text("Cn1A").Text("0.5").Enter().Esc().Text("Fs").Text("dados").Enter();
  RunUntilKeysEnd(hm2, k2, again);
  EXPECT_EQ(ColumnOf(hm2, 7, "Arquivo ja existe.Cont.? (s/n)"), 25);
  Shot(hm2, "kohsim_overwrite_question");
  pc::HeadlessMachine hm3(Quick());
  Program again3;
  RunUntilKeysEnd(hm3, KeyScript(k2).Text("n").Text("F"), again3);
  EXPECT_EQ(ColumnOf(hm3, 7, "Salvar dados em arq.  (s/n) :"), 25);
  EXPECT_EQ(ReadText("dados.koh"), text);
  EXPECT_FALSE(again3.st.dataFileUsed);
  pc::HeadlessMachine hm4(Quick());
  Program again4;
  EXPECT_EQ(RunProgram(hm4, KeyScript(k2).Text("s").Text("F"), again4), 0);
  EXPECT_EQ(ReadText("dados.koh").substr(0, 9), "1\r\nTRUE\r\n");
}

// A file saved before any cluster was defined (count 0) loads again, as no
// clusters defined, without an error box.
TEST(ProgramTest, FileSavedBeforeAnyClusterLoadsAsNoClusters) {
  TempFolder folder;
  pc::HeadlessMachine hm(Quick());
  Program empty;
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("Fs").Text("vazio").Enter().Text("F"), empty), 0);
  EXPECT_EQ(ReadText("vazio.koh"), "0\r\nFALSE\r\n");

  pc::HeadlessMachine hm2(Quick());
  Program p;
  KeyScript k;
  k.Text("Cn1A").Text("0.5").Enter().Esc();  // a random set first
  k.Text("Cs").Text("vazio").Enter();
  RunUntilKeysEnd(hm2, k, p);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(hm2.Row(row).find("clusters invalido"), std::string::npos) << row;
  }
  EXPECT_EQ(p.st.clusters.count, 0);
  EXPECT_FALSE(p.st.clustersDefined);
  EXPECT_FALSE(p.st.probabilitiesDefined);
  EXPECT_TRUE(p.st.dataFileUsed);
  // F then ends at once, the file being used.
  pc::HeadlessMachine hm3(Quick());
  Program q;
  EXPECT_EQ(RunProgram(hm3, KeyScript(k).Text("F"), q), 0);
  EXPECT_EQ(hm3.KeysLeft(), 0u);
}

TEST(ProgramTest, FileNamesAreMatchedWithoutRegardToCase) {
  TempFolder folder;
  std::ofstream("DADOS.KOH", std::ios::binary)
      << "1\r\nFALSE\r\ncircle\r\n 5.0000000000E-01  0.0000000000E+00\r\n 2.5000000000E-01\r\n";
  // Typed in small letters, the name finds the file written in capitals.
  pc::HeadlessMachine hm(Quick());
  Program loaded;
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("Cs").Text("dados").Enter().Text("F"), loaded), 0);
  EXPECT_TRUE(loaded.st.clustersDefined);
  EXPECT_EQ(loaded.st.clusters.circleRadius[1], Real6(0.25));

  // Saving under the same name replaces that file, after the question,
  // instead of writing a second one beside it.
  pc::HeadlessMachine hm2(Quick());
  Program saved;
  KeyScript k;
  k.Text("Cn1A").Text("0.5").Enter().Esc().Text("Fs").Text("Dados").Enter().Text("s").Text("F");
  EXPECT_EQ(RunProgram(hm2, k, saved), 0);
  EXPECT_TRUE(saved.st.dataFileUsed);
  EXPECT_FALSE(std::filesystem::exists("Dados.koh") && std::filesystem::exists("DADOS.KOH"));
  EXPECT_EQ(ReadText("DADOS.KOH").substr(0, 9), "1\r\nTRUE\r\n");
}

TEST(ProgramTest, FileNameListing) {
  TempFolder folder;
  // Created out of order and with one other extension: the listing shows the .koh files alone, in
  // capitals, DOIS before UM.
  for (const char* name : {"um.koh", "dois.koh", "tres.txt"}) std::ofstream(name) << "1\r\n";
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Text("Cs").Text("?").Enter().Text("?").Enter(), p);
  EXPECT_EQ(hm.Text(25, 10, 9), "DOIS.KOH ");
  EXPECT_EQ(hm.Text(25, 11, 9), "UM.KOH   ");
  // The second ? must start over at row 10. Had it gone on below the first listing, this row would
  // hold a name.
  EXPECT_EQ(hm.Text(25, 12, 9), "         ") << "listed again from the top";
  EXPECT_EQ(ColumnOf(hm, 7, "Nome do arquivo  (?:Dir)"), 24);
  EXPECT_EQ(hm.Char(48, 7), ' ') << "the field's surroundings blanked";
  Shot(hm, "kohsim_file_listing");
}

TEST(ProgramTest, FailedLoadsShowABoxAndKeepTheClusters) {
  TempFolder folder;
  std::ofstream("nove.koh", std::ios::binary) << "9\r\nFALSE\r\n";
  std::ofstream("fora.koh", std::ios::binary)
      << "1\r\nFALSE\r\ncircle\r\n 9.0000000000E-01  0.0000000000E+00\r\n 5.0000000000E-01\r\n";
  std::filesystem::create_directory("pasta.koh");
  struct Case {
    const char* typed;
    const char* message;  // nullptr: the not-found box, shown for 2.5 s
  };
  const Case cases[] = {
      {"nada", nullptr},
      {"pasta", nullptr},
      {"nove", "Numero de clusters invalido"},
      {"fora", "Cluster fora do circulo"},
      // Names of no file of the folder: not found either.
      {"../x", nullptr},
      {"..\\dados", nullptr},
      {"*", nullptr},
      {"a?", nullptr},
      {"x.y", nullptr},  // no DOS name with ".koh"
      {".", nullptr},
      {" ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pc::HeadlessMachine hm(Quick());
    Program p;
    KeyScript k;
    k.Text("Cn1A").Text("0.5").Enter().Esc().Text("Cs").Text(c.typed).Enter();
    const double before = [&] {
      pc::HeadlessMachine probe(Quick());
      Program q;
      KeyScript pk;
      pk.Text("Cn1A").Text("0.5").Enter().Esc().Text("Cs");
      RunUntilKeysEnd(probe, pk, q);
      return probe.EmulatedMs();
    }();
    RunUntilKeysEnd(hm, k, p);
    if (c.message) {
      const std::string row = hm.Row(7);
      EXPECT_NE(row.find(c.message), std::string::npos) << row;
      EXPECT_NE(hm.Row(8).find("Tecle <ESC>"), std::string::npos);
      EXPECT_EQ(hm.Attr(40, 7), 0x4E);
      if (std::string(c.typed) == "nove") Shot(hm, "kohsim_refused_file");
    } else {
      EXPECT_GE(hm.EmulatedMs() - before, 2500.0) << "the not-found box stood 2.5 s";
      EXPECT_EQ(hm.Attr(40, 7) >> 4, 0) << "and is gone";
    }
    // The clusters stay, and F still offers to save them.
    pc::HeadlessMachine hm2(Quick());
    Program p2;
    RunUntilKeysEnd(hm2, KeyScript(k).Esc().Text("F"), p2);
    EXPECT_EQ(ColumnOf(hm2, 7, "Salvar dados em arq.  (s/n) :"), 25);
    EXPECT_FALSE(p2.st.dataFileUsed);
    EXPECT_EQ(p2.st.clusters.count, 1);
    EXPECT_TRUE(p2.st.clustersDefined);
    EXPECT_TRUE(ClusterInsideUnitCircle(p2.st.clusters, 1));
  }
  // An empty name: the not-found box as well; nothing changes.
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Text("Cs").Enter(), p);
  EXPECT_GE(hm.EmulatedMs(), 2500.0);
  EXPECT_FALSE(p.st.dataFileUsed);
  EXPECT_FALSE(p.st.clustersDefined);
}

TEST(ProgramTest, FailedSavesShowABoxAndFAsksAgain) {
  TempFolder folder;
  std::filesystem::create_directory("pasta.koh");  // a folder cannot be written over
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"pasta", "Erro ao gravar o arquivo"},
      {"../fora", "Nome de arquivo invalido"},
      {"*.koh", "Nome de arquivo invalido"},
      {"x.y", "Nome de arquivo invalido"},  // no DOS name with ".koh"
      {".", "Nome de arquivo invalido"},
      {" ", "Nome de arquivo invalido"},
      {"a b", "Nome de arquivo invalido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pc::HeadlessMachine hm(Quick());
    Program p;
    KeyScript k;
    k.Text("Cn1A").Text("0.5").Enter().Esc().Text("Fs").Text(c.typed).Enter();
    RunUntilKeysEnd(hm, k, p);
    const std::string row = hm.Row(7);
    EXPECT_NE(row.find(c.message), std::string::npos) << row;
    pc::HeadlessMachine hm2(Quick());
    Program p2;
    RunUntilKeysEnd(hm2, KeyScript(k).Esc().Text("F"), p2);
    EXPECT_EQ(ColumnOf(hm2, 7, "Salvar dados em arq.  (s/n) :"), 25);
    EXPECT_FALSE(p2.st.dataFileUsed);
  }
  // The typed name pointed to the parent of the test folder, and nothing may be written there.
  EXPECT_FALSE(std::filesystem::exists("../fora.koh"));
  // Names under which the refused entries might have ended up on disk if they had been altered or
  // given the extension and written anyway.
  for (const char* f : {"x.y.koh", "0..koh", " .koh", "a b.koh"}) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  // An empty name writes nothing and asks nothing.
  pc::HeadlessMachine hm(Quick());
  Program p;
  // After the empty name the program is back at the menu with dataFileUsed still false, so the
  // second F asks again and n ends the program.
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("Fs").Enter().Text("Fn"), p), 0);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_FALSE(std::filesystem::exists(".koh"));
  EXPECT_FALSE(std::filesystem::exists("0.koh"));
}

TEST(ProgramTest, AWriteProtectedFileIsNotReplaced) {
  TempFolder folder;
  const std::string old = "1\r\nFALSE\r\ncircle\r\n 5.0000000000E-01  0.0000000000E+00\r\n 2.5000000000E-01\r\n";
  std::ofstream("prot.koh", std::ios::binary) << old;
  std::filesystem::permissions("prot.koh", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("Cn1A").Text("0.5").Enter().Esc().Text("Fs").Text("prot").Enter().Text("s");
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(7).find("Erro ao gravar o arquivo"), std::string::npos) << hm.Row(7);
  EXPECT_EQ(ReadText("prot.koh"), old);
  EXPECT_FALSE(p.st.dataFileUsed);
}

TEST(ProgramTest, FileFoundOnlyAlongPath) {
  TempFolder folder;
  std::filesystem::create_directory("elsewhere");
  std::ofstream("elsewhere/longe.koh", std::ios::binary) << "1\r\nFALSE\r\ncircle\r\n 0.0000000000E+00  0.0000000000E+00\r\n 5.0000000000E-01\r\n";
  struct PathGuard {
    std::string saved;
    bool had;
    PathGuard() {
      const char* old = std::getenv("PATH");
      had = old != nullptr;
      saved = old ? old : "";
    }
    ~PathGuard() {
      if (had) {
        setenv("PATH", saved.c_str(), 1);
      } else {
        unsetenv("PATH");
      }
    }
  };
  {
    PathGuard guard;
    setenv("PATH", (folder.path() / "elsewhere").c_str(), 1);
    // Loading: found along PATH, but not in the current folder: not found.
    pc::HeadlessMachine hm(Quick());
    Program p;
    RunUntilKeysEnd(hm, KeyScript().Text("Cs").Text("longe").Enter(), p);
    EXPECT_GE(hm.EmulatedMs(), 2500.0);
    EXPECT_FALSE(p.st.clustersDefined);
    // Saving: the overwrite question, then the file goes into this folder.
    pc::HeadlessMachine hm2(Quick());
    Program p2;
    KeyScript k;
    k.Text("Cn1A").Text("0.5").Enter().Esc().Text("Fs").Text("longe").Enter();
    RunUntilKeysEnd(hm2, k, p2);
    EXPECT_EQ(ColumnOf(hm2, 7, "Arquivo ja existe.Cont.? (s/n)"), 25);
    pc::HeadlessMachine hm3(Quick());
    Program p3;
    EXPECT_EQ(RunProgram(hm3, KeyScript(k).Text("s").Text("F"), p3), 0);
  }
  EXPECT_TRUE(std::filesystem::exists("longe.koh"));
  EXPECT_EQ(ReadText("elsewhere/longe.koh").substr(0, 3), "1\r\n");
  EXPECT_EQ(ReadText("elsewhere/longe.koh").find("circle"), 10u) << "left alone";
}

}  // namespace
}  // namespace kohsim
