// Whole runs of VELT on the headless machine, driven by key scripts: the
// main menu, the cluster and parameters dialogs, the set-up files, restart
// and the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"
#include "pc/crt.h"
#include "pc/headless.h"
#include "pc/machine.h"
#include "velt/program.h"

namespace velt {
namespace {

using pc::KeyScript;
using rn::testing::ReadText;
using rn::testing::WriteText;
using testing::ColumnOf;
using testing::Quick;
using testing::RunProgram;
using testing::RunUntilKeysEnd;
using testing::Shot;
using testing::TempFolder;

// Two typed clusters: a rectangle of class 1 round (-0.5, 0.5) and a circle
// of class 2 round (0.5, -0.5); 30 % for the first. Starts at the menu,
// ends at it.
KeyScript& TwoTypedClusters(KeyScript& k) {
  k.Text("Cn2T");
  k.Text("R").Text("-0.5").Enter().Text("0.5").Enter().Text("0.2").Enter().Text("0.3").Enter();
  k.Text("C").Text("0.5").Enter().Text("-0.5").Enter().Text("0.1").Enter();
  k.Text("P").Text("30").Enter();
  return k.Esc();
}

TEST(ProgramTest, EndsAtOnceWithoutClusters) {
  // F, F before anything is defined ends at once; lower case acts alike;
  // a key that is no command does nothing.
  for (const char* keys : {"1FF", "2ff", "1x" "\x1b" "Ff"}) {
    SCOPED_TRACE(keys);
    pc::HeadlessMachine hm(Quick());
    Program p;
    EXPECT_EQ(RunProgram(hm, KeyScript().Text(keys), p), 0);
    EXPECT_EQ(hm.KeysLeft(), 0u);
    EXPECT_EQ(hm.machine().text.cursor_start, 6) << "cursor shown at the end";
    EXPECT_EQ(hm.Char(2, 1), ' ') << "screen cleared";
    EXPECT_EQ(hm.Attr(40, 12), 0x07);
  }
  // The layer answer of the title goes into the initial parameters.
  pc::HeadlessMachine hm(Quick());
  Program p;
  RunProgram(hm, KeyScript().Text("2FF"), p);
  EXPECT_TRUE(p.st.initial.twoLayers);
}

TEST(ProgramTest, EndBoxWithAnotherKeyLeavesTheMenu) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1F"), p));
  EXPECT_EQ(hm.Text(25, 7, 29), "[S]alvar  [R]einiciar  [F]im ");
  EXPECT_EQ(hm.Char(24, 6), 213);
  EXPECT_EQ(hm.Char(24, 7), 179);
  EXPECT_EQ(hm.Char(54, 8), 190);
  Shot(hm, "velt_end_box");
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Fz"), p2));
  EXPECT_EQ(hm2.Text(23, 7, 33), std::string(33, ' '));
  EXPECT_EQ(hm2.Attr(30, 7), 0x07) << "box removed to the black background";
  EXPECT_EQ(hm2.Text(8, 3, 7), "Classes") << "menu bar stays";
}

TEST(ProgramTest, TypedClustersAndPercentages) {
  // The cluster box of the first cluster, offered class 1.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn2T"), p));
  EXPECT_EQ(hm.Text(25, 13, 29), "   CLUSTER 1     Nº Classe=1 ");
  EXPECT_EQ(hm.Char(54, 13), 179);
  EXPECT_EQ(hm.Attr(42, 13), 0x1F);
  EXPECT_EQ(hm.Attr(52, 13), 0x1F);
  EXPECT_EQ(hm.Text(28, 14, 9), "Retangulo");
  EXPECT_EQ(hm.Text(42, 14, 7), "Circulo");
  EXPECT_EQ(hm.Text(28, 9, 4), "Tipo");
  EXPECT_EQ(hm.Text(30, 11, 20), "Escolha    Aleatoria");
  EXPECT_EQ(hm.Attr(41, 11), 0x1F);
  Shot(hm, "velt_cluster_box");

  // The rectangle box with its fields.
  pc::HeadlessMachine hm1(Quick());
  Program p1;
  ASSERT_TRUE(RunUntilKeysEnd(hm1, KeyScript().Text("1Cn2TR").Text("-0.5").Enter().Text("0.2"), p1));
  EXPECT_EQ(hm1.Text(11, 18, 21), "Coordenadas do centro");
  EXPECT_EQ(hm1.Text(7, 19, 11), "x = -0.5000");
  EXPECT_EQ(hm1.Text(11, 20, 3), "0.2");
  EXPECT_EQ(hm1.Text(7, 22, 9), "Largura =");
  EXPECT_EQ(hm1.Text(7, 23, 9), "Altura  =");
  Shot(hm1, "velt_rectangle_box");

  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k;
  k.Text("1");
  TwoTypedClusters(k);
  ASSERT_TRUE(RunUntilKeysEnd(hm2, k, p2));
  const ClusterSet& c = p2.st.clusters;
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.shape[3], Shape::Rectangle);
  EXPECT_EQ(c.rectX[3], Real6(-0.5));
  EXPECT_EQ(c.rectY[3], Real6(0.5));
  EXPECT_EQ(c.rectWidth[3], Real6(0.2));
  EXPECT_EQ(c.rectHeight[3], Real6(0.3));
  EXPECT_EQ(c.shape[4], Shape::Circle);
  EXPECT_EQ(c.circleX[4], Real6(0.5));
  EXPECT_EQ(c.circleY[4], Real6(-0.5));
  EXPECT_EQ(c.circleRadius[4], Real6(0.1));
  EXPECT_EQ(c.classOf[1], 1);
  EXPECT_EQ(c.classOf[2], 2);
  EXPECT_EQ(c.probability[3], Real6(30));
  EXPECT_EQ(c.probability[4], Real6(70));
  EXPECT_TRUE(p2.st.flags.clustersDefined);
  EXPECT_TRUE(p2.st.flags.probabilitiesEntered);
  EXPECT_TRUE(p2.st.flags.countChosen);
  EXPECT_FALSE(p2.st.flags.saved);
  for (int row = 6; row <= 24; ++row) EXPECT_EQ(hm2.Attr(30, row), 0x07) << "dialog removed, row " << row;

  // Classes: N cycles the offered class with the ones given before; a
  // digit above the counter is ignored; Esc keeps the slot as it was.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cn3T").Esc().Text("N9").Esc().Text("1"), p3));
  EXPECT_EQ(p3.st.clusters.classOf[1], 1);
  EXPECT_EQ(p3.st.clusters.classOf[2], 1) << "2 -> 1 with N";
  EXPECT_EQ(p3.st.clusters.classOf[3], 1) << "the third is offered 2 again; 1 chosen";
  EXPECT_EQ(hm3.Text(52, 13, 3), "1 │");
}

TEST(ProgramTest, PercentagesAboveHundredAreRefused) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("1Cn3P").Text("60").Enter().Text("50").Enter();
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_EQ(hm.Text(28, 22, 22), "Percentuais Incorretos");
  EXPECT_EQ(hm.Attr(28, 22), 0x4E);
  EXPECT_FALSE(p.st.flags.probabilitiesEntered);
  Shot(hm, "velt_percentages_refused");
  // The key that closes the box is the next command: P starts again; a
  // total of exactly 100 gives the last cluster 0.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("P").Text("40").Enter().Text("60").Enter(), p2));
  EXPECT_TRUE(p2.st.flags.probabilitiesEntered);
  EXPECT_EQ(p2.st.clusters.probability[5], Real6(0));
  // With one cluster nothing is asked: 100.0 %.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cn1P"), p3));
  EXPECT_EQ(p3.st.clusters.probability[3], Real6(100));
  EXPECT_TRUE(p3.st.flags.probabilitiesEntered);
}

TEST(ProgramTest, CountPromptTakesOnlyOneToFive) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn").Text("0").Enter().Esc().Text("6"), p));
  EXPECT_EQ(hm.Text(25, 7, 28), "  Nº de \"Clusters\" (1-5) :  ");
  EXPECT_EQ(p.st.clusters.count, 0);
  EXPECT_TRUE(p.st.flags.countChosen) << "every count key sets it";
  // A random set of the count just typed: 5 clusters.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Cn7").Text("5A"), p2));
  EXPECT_EQ(p2.st.clusters.count, 5);
  EXPECT_TRUE(p2.st.flags.clustersDefined);
  for (int k = 1; k <= 5; ++k) EXPECT_GE(p2.st.clusters.classOf[k], 1);
}

TEST(ProgramTest, ParametersDialog) {
  // Without clusters: the error box for a second, nothing changed.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1P"), p));
  EXPECT_FALSE(p.st.flags.synapsesEntered);
  EXPECT_EQ(hm.Attr(30, 7), 0x07) << "box gone";
  EXPECT_GE(hm.EmulatedMs(), 1000);

  // Synapses, biases and parameters.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k;
  k.Text("1Cn1AP").Text("S");
  k.Text("0.5").Enter().Text("-0.5").Enter();  // W1
  for (int i = 0; i < 4; ++i) k.Enter();       // W2, W3 kept
  k.Text("B").Enter().Enter().Text("0.25").Enter();
  k.Text("P").Text("0.3").Enter().Text("0.999").Enter().Text("0.5").Enter().Text("2").Enter().Enter();
  k.Text("2").Enter();
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("S"), p2));
  const Network& n = p2.st.net;
  EXPECT_EQ(n.initialWx[1], Real6(0.5));
  EXPECT_EQ(n.initialWy[1], Real6(-0.5));
  EXPECT_EQ(n.initialWx[2], Real6(0.1));
  EXPECT_EQ(n.initialW0[3], Real6(0.25));
  EXPECT_EQ(n.initialW0[1], Real6(0.1));
  EXPECT_TRUE(p2.st.flags.synapsesEntered);
  EXPECT_TRUE(p2.st.flags.biasesEntered);
  const TrainingParameters& t = p2.st.initial;
  EXPECT_EQ(t.learningRate, Real6(0.3));
  EXPECT_EQ(t.damping, Real6(0.999));
  EXPECT_EQ(t.momentum, Real6(0.5));
  EXPECT_EQ(t.gainA, Real6(2));
  EXPECT_EQ(t.gainB, Real6(1));
  EXPECT_TRUE(t.twoLayers);
  // The synapse box lists n + 2 neurons, the hidden ones first.
  EXPECT_EQ(hm2.Text(25, 7, 26), "   Número de Sinapses :  3");
  EXPECT_EQ(hm2.Text(33, 10, 2), "W1");
  EXPECT_EQ(hm2.Text(33, 14, 2), "W3");
  EXPECT_EQ(hm2.Text(42, 10, 6), "0.5000");
  Shot(hm2, "velt_synapse_box");

  // The parameter box while it is edited.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cn2APP"), p3));
  EXPECT_EQ(hm3.Text(25, 11, 30), "   Taxa de aprendizado: 0.1000");
  EXPECT_EQ(hm3.Text(25, 21, 24), " Numero de cam. (1,2) : ");
  Shot(hm3, "velt_parameter_box");
}

TEST(ProgramTest, LayerField) {
  struct Case {
    const char* typed;  // then Enter; "" for Enter alone
    bool start, result;
    int asked;  // times the field is asked again before "1" is typed
  };
  const Case cases[] = {{"2", false, true, 0},   {"1", true, false, 0},  {"0.5", true, false, 0},
                        {"2.5", true, false, 0}, {"0", true, true, 0},   {"-0.5", false, false, 0},
                        {"", true, true, 0},     {"-1", true, false, 1}, {"3", true, false, 1},
                        {"7", true, false, 1},   {"x", true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pc::HeadlessMachine hm(Quick());
    Program p;
    KeyScript k;
    k.Text(c.start ? "2" : "1").Text("Cn1APP");
    for (int i = 0; i < 5; ++i) k.Enter();
    k.Text(c.typed).Enter();
    if (c.asked) k.Text("1").Enter();
    k.Esc();
    ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
    EXPECT_EQ(p.st.initial.twoLayers, c.result);
  }
}

TEST(ProgramTest, RestartForgetsTheSetUp) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("2");
  TwoTypedClusters(k);
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("Fr"), p));
  EXPECT_EQ(hm.Text(23, 20, 37), "Entre com numero de camadas (1 ou 2):") << "asked again";
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("Fr1"), p2));
  EXPECT_EQ(p2.st.clusters.count, 0);
  EXPECT_FALSE(p2.st.flags.clustersDefined);
  EXPECT_FALSE(p2.st.flags.probabilitiesEntered);
  EXPECT_FALSE(p2.st.flags.countChosen);
  EXPECT_FALSE(p2.st.initial.twoLayers);
  EXPECT_EQ(p2.st.clusters.probability[3], Real6(0));
  // And F, F ends at once after it.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  EXPECT_EQ(RunProgram(hm3, KeyScript(k).Text("Fr1FF"), p3), 0);
  EXPECT_EQ(hm3.KeysLeft(), 0u);
}

TEST(ProgramTest, SaveQuestionAtTheEnd) {
  TempFolder tmp;
  KeyScript k;
  k.Text("1");
  TwoTypedClusters(k);
  // Unsaved clusters: F, F asks; N ends.
  {
    pc::HeadlessMachine hm(Quick());
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("FF"), p));
    EXPECT_EQ(hm.Text(25, 7, 29), "Gravar dados em arquivo(s/n):");
    Shot(hm, "velt_save_question");
    pc::HeadlessMachine hm2(Quick());
    Program p2;
    EXPECT_EQ(RunProgram(hm2, KeyScript(k).Text("FFn"), p2), 0);
  }
  // S saves and goes back to the menu; F, F then ends without asking.
  {
    pc::HeadlessMachine hm(Quick());
    Program p;
    EXPECT_EQ(RunProgram(hm, KeyScript(k).Text("FFs").Text("dados").Enter().Text("FF"), p), 0);
    EXPECT_EQ(hm.KeysLeft(), 0u);
    EXPECT_TRUE(p.st.flags.saved);
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "dados.vlt"));
  }
  // A cancelled save (nothing typed) leaves it unsaved: asked again.
  {
    pc::HeadlessMachine hm(Quick());
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("FFs").Enter().Text("FF"), p));
    EXPECT_EQ(hm.Text(25, 7, 29), "Gravar dados em arquivo(s/n):");
    EXPECT_FALSE(p.st.flags.saved);
  }
}

TEST(ProgramTest, SaveAndLoadASetUp) {
  TempFolder tmp;
  KeyScript k;
  k.Text("2");
  TwoTypedClusters(k);
  k.Text("PS").Text("0.5").Enter().Text("-0.25").Enter();
  for (int i = 0; i < 6; ++i) k.Enter();
  k.Esc();
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("FS").Text("rede1").Enter(), p));
  const std::string text = ReadText(tmp.path() / "rede1.vlt");
  EXPECT_EQ(text.substr(0, 22), "2\r\nTRUE\r\nTRUE\r\nFALSE\r\n");
  EXPECT_NE(text.find(" 1.0000000000E-01\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 5.0000000000E-01 -2.5000000000E-01\r\n"), std::string::npos) << text;
  EXPECT_TRUE(p.st.flags.saved);

  // Loaded into a fresh run: the same set-up.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Cs").Text("rede1").Enter(), p2));
  EXPECT_EQ(p2.st.clusters.count, 2);
  EXPECT_EQ(p2.st.clusters.shape[4], Shape::Circle);
  EXPECT_EQ(p2.st.clusters.circleRadius[4], Real6(0.1));
  EXPECT_EQ(p2.st.clusters.rectHeight[3], Real6(0.3));
  EXPECT_EQ(p2.st.clusters.classOf[2], 2);
  EXPECT_EQ(p2.st.net.initialWy[1], Real6(-0.25));
  EXPECT_TRUE(p2.st.flags.clustersDefined);
  EXPECT_TRUE(p2.st.flags.synapsesEntered);
  EXPECT_TRUE(p2.st.flags.saved);
  EXPECT_FALSE(p2.st.initial.twoLayers) << "the layer choice is not part of a set-up";

  // The name prompt, and "?" lists the set-up files and asks again.
  WriteText(tmp.path() / "outro.vlt", "1\r\n");
  WriteText(tmp.path() / "nota.txt", "x");
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cs?").Enter().Text("re"), p3));
  EXPECT_EQ(hm3.Text(24, 7, 24), "Nome do arquivo (?:Dir):");
  EXPECT_EQ(hm3.Text(48, 7, 3), "re ");
  const std::string listed = hm3.Text(25, 10, 12) + "|" + hm3.Text(25, 11, 12) + "|" + hm3.Text(25, 12, 4);
  EXPECT_NE(listed.find("OUTRO.VLT"), std::string::npos) << listed;
  EXPECT_NE(listed.find("REDE1.VLT"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("nota"), std::string::npos) << listed;
  Shot(hm3, "velt_file_list");
}

TEST(ProgramTest, SetUpSavedBeforeAnyClusterIsDefined) {
  // Four lines; read back over a defined set-up, the file gives no clusters
  // defined again, without an error box.
  TempFolder tmp;
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1FS").Text("vazio").Enter(), p));
  EXPECT_EQ(ReadText(tmp.path() / "vazio.vlt"), "0\r\nFALSE\r\nFALSE\r\nFALSE\r\n");
  EXPECT_TRUE(p.st.flags.saved);
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k;
  k.Text("1");
  TwoTypedClusters(k);
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("Cs").Text("vazio").Enter(), p2));
  EXPECT_EQ(ColumnOf(hm2, 8, "Tecle <ESC>"), 0);
  EXPECT_EQ(p2.st.clusters.count, 0);
  EXPECT_FALSE(p2.st.flags.clustersDefined);
  EXPECT_FALSE(p2.st.flags.countChosen);
  EXPECT_TRUE(p2.st.flags.saved);
  // S then draws a random set first and runs a simulation on it.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  EXPECT_EQ(RunProgram(hm3, KeyScript(k).Text("Cs").Text("vazio").Enter().Text("S").Pause(500).Esc().Text("FFn"), p3), 0);
  EXPECT_GT(p3.st.net.iteration, 5);
  EXPECT_GE(p3.st.clusters.count, 2);
  EXPECT_LE(p3.st.clusters.count, 4);
  EXPECT_TRUE(p3.st.flags.clustersDefined);
}

TEST(ProgramTest, OverwriteQuestion) {
  TempFolder tmp;
  WriteText(tmp.path() / "velho.vlt", "antigo");
  KeyScript k;
  k.Text("1Cn1A");
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("FS").Text("velho").Enter(), p));
  EXPECT_EQ(hm.Text(25, 7, 29), " Arquivo existente cont.(s/n)");
  EXPECT_EQ(hm.Attr(30, 7), 0x4E);
  Shot(hm, "velt_overwrite_question");
  // Any key but S keeps the old file.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("FS").Text("velho").Enter().Text("n"), p2));
  EXPECT_EQ(ReadText(tmp.path() / "velho.vlt"), "antigo");
  EXPECT_FALSE(p2.st.flags.saved);
  // S replaces it.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript(k).Text("FS").Text("velho").Enter().Text("s"), p3));
  EXPECT_EQ(ReadText(tmp.path() / "velho.vlt").substr(0, 3), "1\r\n");
  EXPECT_TRUE(p3.st.flags.saved);
}

TEST(ProgramTest, AWriteProtectedFileIsNotReplaced) {
  TempFolder tmp;
  WriteText(tmp.path() / "velho.vlt", "antigo");
  std::filesystem::permissions(tmp.path() / "velho.vlt", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn1AFS").Text("velho").Enter().Text("s"), p));
  EXPECT_NE(ColumnOf(hm, 7, "Erro ao gravar o arquivo"), 0) << hm.Row(7);
  EXPECT_EQ(ReadText(tmp.path() / "velho.vlt"), "antigo");
  EXPECT_FALSE(p.st.flags.saved);
}

TEST(ProgramTest, NamesFindTheFileWhateverItsCase) {
  TempFolder tmp;
  WriteText(tmp.path() / "VELHO.VLT", "antigo");
  KeyScript k;
  k.Text("1Cn1A");
  // Typed in small letters, the name finds the file written in capitals:
  // the overwrite question comes, and S replaces that very file.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("FS").Text("velho").Enter().Text("s"), p));
  EXPECT_TRUE(p.st.flags.saved);
  EXPECT_EQ(ReadText(tmp.path() / "VELHO.VLT").substr(0, 3), "1\r\n");
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "velho.vlt"));
}

TEST(ProgramTest, FilesFoundOnlyAlongPathAreNeverTouched) {
  TempFolder tmp;
  const std::filesystem::path other = tmp.path() / "outra";
  std::filesystem::create_directories(other);
  std::filesystem::create_directories(tmp.path() / "work");
  std::filesystem::current_path(tmp.path() / "work");
  WriteText(other / "longe.vlt", "1\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\n 0.0000000000E+00  0.0000000000E+00\r\n 1.0000000000E-01\r\n1\r\n");
  const char* old_path = std::getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  setenv("PATH", other.c_str(), 1);
  // Load: not found.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cs").Text("longe").Enter(), p));
  EXPECT_FALSE(p.st.flags.clustersDefined);
  EXPECT_EQ(p.st.clusters.count, 0);
  // Save: the question comes, and the file is written here.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Cn2AFS").Text("longe").Enter(), p2));
  EXPECT_EQ(hm2.Text(25, 7, 29), " Arquivo existente cont.(s/n)");
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cn2AFS").Text("longe").Enter().Text("S"), p3));
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_EQ(ReadText(other / "longe.vlt").substr(0, 3), "1\r\n") << "left alone";
  EXPECT_EQ(ReadText(tmp.path() / "work" / "longe.vlt").substr(0, 3), "2\r\n");
  EXPECT_TRUE(p3.st.flags.saved);
}

TEST(ProgramTest, RefusedNamesAndFiles) {
  TempFolder tmp;
  // Names that leave the folder, hold wildcards or make no DOS name with
  // ".vlt" are refused with a box; nothing is written and the set-up stays
  // unsaved.
  for (const char* name : {"..\\x", "a?", "*", "../a", "c:x", "x.y", ".", " ", "a b"}) {
    SCOPED_TRACE(name);
    pc::HeadlessMachine hm(Quick());
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn1AFS").Text(name).Enter(), p));
    EXPECT_NE(ColumnOf(hm, 7, "Nome de arquivo invalido"), 0) << hm.Row(7);
    EXPECT_NE(ColumnOf(hm, 8, "Tecle <ESC>"), 0);
    EXPECT_EQ(hm.Attr(40, 7), 0x4E);
    EXPECT_FALSE(p.st.flags.saved);
  }
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "nothing written";

  // A file that cannot be read as a set-up: a box, and the set-up in memory
  // stays as it was.
  WriteText(tmp.path() / "ruim.vlt", "9\r\nTRUE\r\nTRUE\r\nTRUE\r\n");
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("1");
  TwoTypedClusters(k);
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("Cs").Text("ruim").Enter(), p));
  EXPECT_NE(ColumnOf(hm, 8, "Tecle <ESC>"), 0);
  Shot(hm, "velt_bad_file");
  EXPECT_EQ(p.st.clusters.count, 2);
  EXPECT_EQ(p.st.clusters.probability[3], Real6(30));
  EXPECT_FALSE(p.st.flags.saved);
  // After Esc the menu is back; F, F still asks to save.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("Cs").Text("ruim").Enter().Esc().Text("FF"), p2));
  EXPECT_EQ(hm2.Text(25, 7, 29), "Gravar dados em arquivo(s/n):");

  // A name not found at all: the not-found box for a second.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cs").Text("nada").Enter(), p3));
  EXPECT_FALSE(p3.st.flags.clustersDefined);

  // A write that fails (a folder stands where the file would go): a box,
  // and the set-up is not counted as saved.
  std::filesystem::create_directories(tmp.path() / "pasta.vlt");
  pc::HeadlessMachine hm4(Quick());
  Program p4;
  ASSERT_TRUE(RunUntilKeysEnd(hm4, KeyScript(k).Text("FS").Text("pasta").Enter(), p4));
  EXPECT_NE(ColumnOf(hm4, 8, "Tecle <ESC>"), 0);
  EXPECT_FALSE(p4.st.flags.saved);
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "pasta.vlt"));
}

TEST(ProgramTest, LoadsOfNamesOfNoFileAnswerNotFound) {
  TempFolder tmp;
  // A name that cannot name a file of the folder is not found, as any
  // other: the not-found box for a second, and the set-up stays.
  KeyScript k;
  k.Text("1Cn1ACs");
  pc::HeadlessMachine probe(Quick());
  Program before;
  ASSERT_TRUE(RunUntilKeysEnd(probe, k, before));
  for (const char* name :
       {"x.y", "a?", "..\\dados", "../a", "*", "*.vlt", "c:x", ".", " ", "a b"}) {
    SCOPED_TRACE(name);
    pc::HeadlessMachine hm(Quick());
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text(name).Enter(), p));
    const double shown = hm.EmulatedMs() - probe.EmulatedMs();
    EXPECT_GE(shown, 1000.0) << "the box stood a second";
    EXPECT_LT(shown, 1500.0);
    EXPECT_EQ(hm.Attr(40, 7) >> 4, 0) << "and is gone: " << hm.Row(7);
    EXPECT_EQ(ColumnOf(hm, 8, "Tecle <ESC>"), 0);
    EXPECT_TRUE(p.st == before.st);
  }
}

}  // namespace
}  // namespace velt
