// Whole runs of digcpn on the headless machine, driven by key scripts: the
// title and menu, training with the graphic display on VGA, EGA and CGA,
// operation mode, the network saved and loaded, and the refused files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "digcpn/core/class_layer.h"
#include "digcpn/core/network_file.h"
#include "digcpn/program.h"
#include "harness.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace digcpn {
namespace {

namespace fs = std::filesystem;
using digitkit::Pattern;
using pc::KeyScript;
using testing::FixtureDigits;
using testing::Options;
using testing::PanelPattern;
using testing::ReadText;
using testing::RunProgram;
using testing::RunUntilKeysEnd;
using testing::Shot;
using testing::TempFolder;
using testing::WriteFixturePad;
using testing::WriteText;

constexpr uint8_t kUp = pc::key::Up, kDown = pc::key::Down;

// From the title to menu item 2, the first pattern file of the list, the
// two answers.
KeyScript& ToTraining(KeyScript& k, const std::string& distance, const std::string& noise) {
  k.Enter().Ext(kDown).Enter();  // title, down to item 2, Enter
  k.Enter();                     // the first file of the list
  k.Text(distance).Enter().Text(noise).Enter();
  return k;
}

// From the title to menu item 3 and the first network file of the list.
KeyScript& ToOperation(KeyScript& k) { return k.Enter().Ext(kUp).Enter().Enter(); }

int Differences(const Pattern& a, const Pattern& b) {
  int n = 0;
  for (int i = 1; i <= kCells; ++i) n += a.Cell(i) != b.Cell(i);
  return n;
}

// A network of three classes made from digits 1, 4 and 7.
ClassLayer ThreeClassNetwork() {
  ClassLayer L;
  L.patterns = FixtureDigits();
  for (int d : {1, 4, 7}) AddClass(L, L.patterns[d]);
  BinarisePrototypes(L);
  return L;
}

// ---- title and menu ------------------------------------------------------

TEST(DigcpnProgramTest, TitleWaitsForEnterOnly) {
  pc::HeadlessMachine hm(Options());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Esc().Key('x').Key(' '), p));
  EXPECT_EQ(hm.Text(7, 7, 66), "Reconhecimento de Algarismos pelo Método de Counterpropagation-ART");
  EXPECT_NE(hm.Row(5).find(" Trabalho PrÁtico de Redes Neurais "), std::string::npos);
  EXPECT_EQ(hm.Attr(7, 7), 31);
  EXPECT_EQ(hm.Char(4, 5), 0xDA) << "single frame";
  EXPECT_EQ(hm.Attr(76, 21), 51) << "the shadow";
  EXPECT_EQ(hm.Char(11, 11), 26) << "arrow before a credit line";
  EXPECT_EQ(hm.Attr(5, 19), 17) << "the line where the title waits";
  Shot(hm, "digcpn_title");
}

TEST(DigcpnProgramTest, MenuMovesAndWraps) {
  struct Case {
    const char* what;
    KeyScript keys;
    int highlighted;  // item under the bar
  } cases[] = {
      {"start", KeyScript().Enter(), 1},
      {"down", KeyScript().Enter().Ext(kDown), 2},
      {"up on the first wraps to the third", KeyScript().Enter().Ext(kUp), 3},
      {"down on the third wraps to the first", KeyScript().Enter().Ext(kUp).Ext(kDown), 1},
      {"capital P moves like down", KeyScript().Enter().Key('P').Key('P'), 3},
      {"other keys are ignored", KeyScript().Enter().Ext(kDown).Key('a').Key(' '), 2},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine hm(Options());
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, c.keys, p)) << c.what;
    EXPECT_EQ(p.current, c.highlighted) << c.what;
    for (int item = 1; item <= 3; ++item) {
      const int row = 2 * item + 10;
      // The bar covers the item's text; the rest of its row to column 50
      // is cleared in 68.
      EXPECT_EQ(hm.Attr(30, row), item == c.highlighted ? 78 : 31) << c.what << " item " << item;
      EXPECT_EQ(hm.Attr(50, row), item == c.highlighted ? 68 : 31) << c.what << " item " << item;
    }
    EXPECT_EQ(hm.Text(30, 12, 19), "Entrar com o Padráo") << c.what;
    EXPECT_EQ(hm.Text(30, 14, 14), "Treinar a Rede") << c.what;
    EXPECT_EQ(hm.Text(30, 16, 8), "Operaçáo") << c.what;
    EXPECT_EQ(hm.Text(36, 10, 8), " Opçòes ") << c.what;
    EXPECT_EQ(hm.Attr(51, 10 + 2 * c.highlighted), 31) << c.what << ": the box beyond the bar";
    if (c.highlighted == 1) Shot(hm, "digcpn_menu");
  }
}

TEST(DigcpnProgramTest, EscLeavesWithAClearedScreen) {
  pc::HeadlessMachine hm(Options());
  Program p;
  EXPECT_EQ(RunProgram(hm, KeyScript().Enter().Ext(kDown).Esc(), p), 0);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  for (int row : {1, 12, 14, 25}) {
    EXPECT_EQ(hm.Attr(40, row), 15) << row;
    EXPECT_EQ(hm.Char(40, row), ' ') << row;
  }
}

// ---- training --------------------------------------------------------------

// The pixel at the centre of a cell of a class slot.
struct SlotGeometry {
  int u, x0, y0, dx, dy;
  explicit SlotGeometry(int maxX, int maxY)
      : u(maxX / 64), x0(maxX / 32), y0(maxY / 12), dx(maxX / 7), dy(maxY / 5) {}
  int X(int slot, int c) const { return (c - 1) * u + x0 + (slot % 7) * dx + u / 2; }
  int Y(int slot, int r) const { return (r - 1) * u + y0 + (slot / 7) * dy + u / 2; }
};

TEST(DigcpnProgramTest, TrainingDisplayOnVgaEgaAndCga) {
  struct Case {
    int detected;
    int driver, mode, width, height;  // what the display runs in
    const char* shot;
  } cases[] = {
      {9, pc::VGA, pc::VGAHi, 640, 480, "digcpn_training_vga"},
      {3, pc::CGA, pc::CGAC0, 320, 200, "digcpn_training_ega"},
      {1, pc::CGA, pc::CGAHi, 640, 200, "digcpn_training_cga"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    WriteFixturePad("DIGITOS.PAD");
    pc::HeadlessMachine hm(Options(c.detected));
    Program p;
    KeyScript k;
    // No key after the answers: the run is stopped in the middle of the
    // training when the script's idle time is over.
    ASSERT_TRUE(RunUntilKeysEnd(hm, ToTraining(k, "10", "10"), p)) << c.shot;
    const pc::Machine& m = hm.machine();
    ASSERT_EQ(m.display, pc::DisplayMode::Graphics) << c.shot;
    EXPECT_EQ(p.graphDriver, c.driver) << c.shot;
    EXPECT_EQ(p.graphMode, c.mode) << c.shot;
    ASSERT_EQ(m.frame.width, c.width) << c.shot;
    ASSERT_EQ(m.frame.height, c.height) << c.shot;
    EXPECT_EQ(p.layer.hammingThreshold, ThresholdFromPercent(10));
    EXPECT_EQ(p.layer.noiseCells, 5);
    EXPECT_GT(p.displayStep, 10) << c.shot << ": the display has run for a while";
    ASSERT_GE(p.layer.classCount, 1);
    Shot(hm, c.shot);

    const int maxX = c.width - 1, maxY = c.height - 1;
    const uint8_t bar = hm.Pixel(20, 6);
    EXPECT_EQ(bar, 3 % m.frame.colours == 0 ? 1 : 3 % m.frame.colours) << c.shot << ": the title bar";
    // The thick frame around the screen: in the default colour on VGA; on
    // the other adapters the colour is 0 from the first status line on.
    const bool vga = c.detected == 9;
    EXPECT_EQ(hm.Pixel(1, maxY / 2) != 0, vga) << c.shot << ": the frame";
    EXPECT_EQ(hm.Pixel(maxX - 1, maxY / 2) != 0, vga) << c.shot;
    EXPECT_EQ(hm.Pixel(maxX - 20, maxY - 4), bar) << c.shot << ": the status bar";
    // The status text: on VGA in the default colour, elsewhere in colour 0.
    int text = 0;
    for (int x = 5; x < 100; ++x) {
      for (int y = maxY - 12; y < maxY - 4; ++y) text += hm.Pixel(x, y) != bar;
    }
    EXPECT_GT(text, 20) << c.shot;
    if (c.detected == 9) {
      EXPECT_EQ(hm.Pixel(5 + 1, maxY - 12 + 1), 15) << "'N' drawn white on VGA";
    }

    // Class 1 as its output pattern: lit cells lit, dark cells black. In
    // the 640 x 200 mode a slot is taller than the distance between slot
    // rows, so the lower rows of class 1 may lie under class 8's slot.
    const SlotGeometry g(maxX, maxY);
    for (int r = 1; r <= 9 && r * g.u < g.dy; ++r) {
      for (int col = 1; col <= 6; ++col) {
        const bool lit = p.layer.block.patterns[(r - 1) * 6 + col][1] == Real6(1);
        const uint8_t px = hm.Pixel(g.X(0, col), g.Y(0, r));
        if (lit) {
          EXPECT_NE(px, 0) << c.shot << " r" << r << " c" << col;
        } else {
          EXPECT_EQ(px, 0) << c.shot << " r" << r << " c" << col;
        }
      }
    }
  }
}

// The class display drawn straight: every class's output pattern, the slot
// after the last class all black (it erases a class removed in the step
// before), and the status line with its exact text, in colour 0 on the
// adapters other than VGA.
TEST(DigcpnProgramTest, ClassDisplayErasesTheSlotAfterTheLastClass) {
  struct Case {
    int detected, driver, mode;
    uint8_t text_colour;  // of the status line
  } cases[] = {{9, pc::VGA, pc::VGAHi, 15}, {3, pc::CGA, pc::CGAC0, 0}};
  for (const Case& c : cases) {
    ClassLayer net = ThreeClassNetwork();
    // Display of the status line as the screen must show it: drawn on a
    // second machine with nothing but the library.
    pc::HeadlessMachine want(Options(c.detected));
    const std::string status = "Nº Classes : 3   Digito : 7   Passo : 12";
    want.Run([&] {
      int d = c.driver, m = c.mode;
      pc::InitGraph(d, m, " ");
      const int maxX = pc::GetMaxX(), maxY = pc::GetMaxY(), th = pc::TextHeight("M");
      pc::SetFillStyle(pc::SolidFill, 3);
      pc::Bar(0, maxY - th - 8, maxX, maxY);
      pc::SetColor(c.text_colour);
      pc::OutTextXY(5, (2 * maxY - th - 16) / 2, status);
    });

    pc::HeadlessMachine hm(Options(c.detected));
    Program p;
    p.layer = net;
    p.graphDriver = c.driver;
    p.displayStep = 12;
    int maxX = 0, maxY = 0;
    hm.Run([&] {
      int d = c.driver, m = c.mode;
      pc::InitGraph(d, m, " ");
      maxX = pc::GetMaxX();
      maxY = pc::GetMaxY();
      // Slot 3 (a fourth class removed in the step before) is still lit.
      const SlotGeometry g(maxX, maxY);
      pc::SetFillStyle(pc::SolidFill, 15);
      pc::Bar(g.X(3, 1) - g.u, g.Y(3, 1) - g.u, g.X(3, 6) + g.u, g.Y(3, 9) + g.u);
      DrawPrototypes(p, 3, 7);
    });
    EXPECT_EQ(p.displayStep, 13);
    const SlotGeometry g(maxX, maxY);
    for (int slot = 0; slot <= 3; ++slot) {
      for (int r = 1; r <= 9; ++r) {
        for (int col = 1; col <= 6; ++col) {
          const bool lit = slot < 3 && net.block.patterns[(r - 1) * 6 + col][slot + 1] == Real6(1);
          EXPECT_EQ(hm.Pixel(g.X(slot, col), g.Y(slot, r)) != 0, lit)
              << c.detected << " slot " << slot << " r" << r << " c" << col;
        }
      }
    }
    // The status text, pixel for pixel (the thick frame on the right edge
    // left out).
    const int top = (2 * maxY - 8 - 16) / 2;
    int ink = 0;
    for (int y = top; y < top + 8; ++y) {
      for (int x = 5; x < 5 + 8 * 40 && x < maxX - 1; ++x) {
        ASSERT_EQ(hm.Pixel(x, y), want.Pixel(x, y)) << c.detected << " at " << x << "," << y;
        ink += want.Pixel(x, y) == c.text_colour;
      }
    }
    EXPECT_GT(ink, 100) << "the reference shows the text";
  }
}

TEST(DigcpnProgramTest, WholeTrainingSavesTheNetwork) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessOptions o = Options(3);
  o.idle_limit = std::chrono::seconds(4000);
  pc::HeadlessMachine hm(o);
  Program p;
  KeyScript k;
  // The Esc for the menu comes long after the 5000 presentations.
  ToTraining(k, "10", "20").Pause(3'000'000).Esc();
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  EXPECT_EQ(p.displayStep, kTrainingSteps + 1);
  EXPECT_EQ(p.layer.adaptationRate, Real6(0)) << "the rate after step 5000";
  EXPECT_EQ(p.layer.noiseCells, 10);
  ASSERT_TRUE(fs::exists("DIGITOS.RED"));
  EXPECT_EQ(fs::file_size("DIGITOS.RED"), kNetworkFileSize);
  EXPECT_EQ(ReadText("DIGITOS.RED"), FormatNetworkFile(p.layer.block));
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
}

TEST(DigcpnProgramTest, EscStopsTrainingAndTheNetworkIsSaved) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  ToTraining(k, "10", "0").Pause(2000).Key('x').Pause(1000).Esc().Esc();
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  EXPECT_GT(p.displayStep, 5);
  EXPECT_LT(p.displayStep, 200) << "stopped long before the end";
  EXPECT_GT(p.layer.adaptationRate, Real6(0.19));
  EXPECT_EQ(ReadText("DIGITOS.RED"), FormatNetworkFile(p.layer.block));
}

// At a distance of 0 % no pattern joins a class: every presentation founds
// one while there is room, and from the 73rd on most presentations also
// remove the oldest class (class 1, the winner that never wins, stays),
// moving the classes above it down. Whenever the training stops, the output
// patterns kept and saved are those of the prototypes in their new places.
// Esc comes at several times, so that some trainings stop right after a
// removal however long a step takes.
TEST(DigcpnProgramTest, OutputPatternsFollowTheLastRemoval) {
  int afterRemoval = 0;
  for (unsigned seconds = 30; seconds <= 120; seconds += 5) {
    TempFolder dir;
    WriteFixturePad("DIGITOS.PAD");
    pc::HeadlessMachine hm(Options(9));
    Program p;
    KeyScript k;
    ToTraining(k, "0", "0").Pause(seconds * 1000).Esc().Esc();
    ASSERT_EQ(RunProgram(hm, k, p), 0) << seconds;
    ASSERT_GT(p.displayStep, 80) << seconds << " s: stopped after the first removals";
    ASSERT_LT(p.displayStep, kTrainingSteps) << seconds << " s: stopped before the end";
    // The last presentation founded a class when there was room, so fewer
    // than 30 are left only when it removed one.
    afterRemoval += p.layer.classCount < kMaxClasses;
    ClassLayer fresh = p.layer;
    BinarisePrototypes(fresh);
    for (int c = 1; c <= p.layer.classCount; ++c) {
      for (int i = 1; i <= kCells; ++i) {
        ASSERT_EQ(p.layer.block.patterns[i][c], fresh.block.patterns[i][c])
            << seconds << " s, class " << c << " of " << p.layer.classCount << ", cell " << i;
      }
    }
    EXPECT_EQ(ReadText("DIGITOS.RED"), FormatNetworkFile(p.layer.block)) << seconds;
  }
  EXPECT_GE(afterRemoval, 2) << "trainings that stopped right after a removal";
}

// A key other than Esc during training is dropped and the steps go on: the
// display is still running long after it, and nothing was saved yet.
TEST(DigcpnProgramTest, OtherKeysDuringTrainingAreDropped) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  for (const bool extended : {false, true}) {
    pc::HeadlessMachine hm(Options(9));
    Program p;
    KeyScript k;
    ToTraining(k, "10", "10").Pause(1000);
    if (extended) {
      k.Ext(kDown);
    } else {
      k.Key('x');
    }
    ASSERT_TRUE(RunUntilKeysEnd(hm, k, p)) << extended;
    EXPECT_EQ(hm.KeysLeft(), 0u) << extended;
    EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics) << extended << ": still training";
    EXPECT_FALSE(fs::exists("DIGITOS.RED")) << extended;
    EXPECT_GT(p.displayStep, 10) << extended;
  }
}

TEST(DigcpnProgramTest, AnswersAreAskedAgainAndEmptyOnesKeepTheValue) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Enter().Enter();
  k.Text("60").Enter().Text("x").Enter().Text(".5").Enter().Text("10").Enter();  // distance
  k.Text("25").Enter().Text("5").Enter();                                         // noise
  k.Pause(500).Esc();
  // A second training with empty answers; the network file exists now.
  k.Enter().Enter().Enter().Enter().Pause(500).Esc().Key('s').Esc();
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  EXPECT_EQ(p.layer.hammingThreshold, ThresholdFromPercent(10));
  EXPECT_EQ(p.layer.noiseCells, 2) << "Trunc(2.7)";
  EXPECT_EQ(ReadText("DIGITOS.RED"), FormatNetworkFile(p.layer.block)) << "the second network";

  // The questions on the screen.
  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Enter().Ext(kDown).Enter().Enter().Text("7"), p2));
  EXPECT_EQ(hm2.Text(20, 12, 34), "Distancia de Hamming (0 a 50%) : 7");
  EXPECT_NE(hm2.Row(11).find(" Distancia "), std::string::npos);
  EXPECT_EQ(hm2.Attr(20, 12), 31);
  Shot(hm2, "digcpn_distance_question");
}

TEST(DigcpnProgramTest, OverwriteQuestionForTheNetwork) {
  for (const char answer : {'N', 'n', '\r', 'S', 's'}) {
    TempFolder dir;
    WriteFixturePad("DIGITOS.PAD");
    const std::string old = FormatNetworkFile(PrototypeBlock{});
    WriteText("digitos.red", old);  // found whatever the case of its name
    pc::HeadlessMachine hm(Options(9));
    Program p;
    KeyScript k;
    ToTraining(k, "10", "10").Pause(1000).Esc();
    ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
    EXPECT_EQ(hm.Text(25, 13, 29), "OVERWRITE DIGITOS.RED ? (S/N)") << answer;
    EXPECT_EQ(hm.Char(23, 12), 0xDA);
    if (answer == 'S') Shot(hm, "digcpn_overwrite");

    pc::HeadlessMachine hm2(Options(9));
    Program p2;
    KeyScript k2;
    ToTraining(k2, "10", "10").Pause(1000).Esc().Key('q').Key(static_cast<uint8_t>(answer)).Esc();
    EXPECT_EQ(RunProgram(hm2, k2, p2), 0) << answer;
    const bool saved = answer == 'S' || answer == 's';
    EXPECT_EQ(ReadText("digitos.red"), saved ? FormatNetworkFile(p2.layer.block) : old) << answer;
    EXPECT_FALSE(fs::exists("DIGITOS.RED") && fs::exists("digitos.red") &&
                 !fs::equivalent("DIGITOS.RED", "digitos.red"))
        << "no second file beside the old one";
  }
}

TEST(DigcpnProgramTest, NetworkThatCannotBeWrittenIsReported) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  fs::create_directory("DIGITOS.RED");  // a folder where the file should go
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  // 'S' answers the overwrite question if one comes; the error box
  // ignores it.
  ToTraining(k, "10", "10").Pause(1000).Esc().Key('S');
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_EQ(hm.Text(19, 13, 13), "  DIGITOS.RED");
  EXPECT_EQ(hm.Text(36, 13, 23), "Falha ao gravar ! <ESC>");
  EXPECT_TRUE(fs::is_directory("DIGITOS.RED"));

  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  KeyScript k2;
  ToTraining(k2, "10", "10").Pause(1000).Esc().Key('S').Esc().Esc();
  EXPECT_EQ(RunProgram(hm2, k2, p2), 0) << "Esc closes the box, then the menu";
}

TEST(DigcpnProgramTest, NoPatternFileOrEscInTheChooserReturnsToTheMenu) {
  TempFolder dir;
  pc::HeadlessMachine hm(Options(9));
  Program p;
  // No file: the "Nenhum" notice until Enter, then the menu.
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Enter().Ext(kDown).Enter(), p));
  EXPECT_NE(hm.Row(3).find("Nenhum"), std::string::npos);
  hm.Feed(KeyScript().Enter().Esc());
  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  EXPECT_EQ(RunProgram(hm2, KeyScript().Enter().Ext(kDown).Enter().Enter().Esc(), p2), 0);
  EXPECT_EQ(p2.displayStep, 0) << "no training";

  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessMachine hm3(Options(9));
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Enter().Ext(kDown).Enter().Esc(), p3));
  EXPECT_EQ(hm3.Attr(30, 14), 78) << "the menu again, item 2 under the bar";
  EXPECT_EQ(p3.displayStep, 0);
  EXPECT_FALSE(fs::exists("DIGITOS.RED"));
}

TEST(DigcpnProgramTest, GraphicsThatCannotStartEndTheProgram) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessMachine hm(Options(-2));
  Program p;
  KeyScript k;
  EXPECT_EQ(RunProgram(hm, ToTraining(k, "10", "10"), p), 1);
  EXPECT_EQ(hm.Text(19, 14, 41), "Erro Gráfico : Invalid device driver file");
  EXPECT_EQ(hm.Text(20, 12, 33), "Ruido de treinamento (0 a 20%) : ") << "the noise window stays";
  Shot(hm, "digcpn_graphics_error");
  EXPECT_FALSE(fs::exists("DIGITOS.RED")) << "nothing saved";
  EXPECT_GE(hm.EmulatedMs(), 1000);
}

TEST(DigcpnProgramTest, ShortPatternFileIsRefused) {
  TempFolder dir;
  WriteText("CURTO.PAD", FixtureDigits().ToBytes().substr(0, 539));
  pc::HeadlessMachine hm(Options(9));
  Program p;
  p.layer.patterns = FixtureDigits();
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Enter().Ext(kDown).Enter().Enter(), p));
  EXPECT_EQ(hm.Text(19, 13, 11), "  CURTO.PAD");
  EXPECT_EQ(hm.Text(36, 13, 23), "Padrao invalido ! <ESC>");
  EXPECT_NE(hm.Row(12).find(" Erro "), std::string::npos);
  Shot(hm, "digcpn_short_pattern_file");
  EXPECT_EQ(p.layer.patterns, FixtureDigits()) << "the patterns in memory stay";

  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  EXPECT_EQ(RunProgram(hm2, KeyScript().Enter().Ext(kDown).Enter().Enter().Key('a').Esc().Esc(), p2), 0);
  EXPECT_EQ(p2.displayStep, 0) << "no training";
}

// ---- operation mode ------------------------------------------------------

TEST(DigcpnProgramTest, OperationInAFreshRunAnswersDark) {
  TempFolder dir;
  const ClassLayer net = ThreeClassNetwork();
  ASSERT_EQ(SavePatternsOrPrototypes(net, "REDE.RED"), FileResult::Ok);
  ASSERT_EQ(SavePatternsOrPrototypes(net, "REDE.PAD"), FileResult::Ok);
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  ASSERT_TRUE(RunUntilKeysEnd(hm, ToOperation(k).Key('o').Key('x').Key('4'), p));
  EXPECT_EQ(p.layer.block.weights, net.block.weights) << "the network was loaded";
  EXPECT_EQ(hm.Text(26, 1, 27), "****  MODO DE OPERACAO ****");
  EXPECT_EQ(hm.Text(26, 25, 28), "<R>uido           <O>peracao");
  EXPECT_EQ(hm.Text(32, 24, 16), "MODO DE OPERACAO");
  EXPECT_EQ(hm.Text(21, 6, 6), "Padrao");
  EXPECT_EQ(hm.Text(37, 6, 7), "Entrada");
  EXPECT_EQ(hm.Text(55, 6, 5), "Saida");
  EXPECT_EQ(hm.Text(36, 20, 11), "Ruido :  0%");
  EXPECT_EQ(PanelPattern(hm, 1), net.patterns[4]);
  EXPECT_EQ(PanelPattern(hm, 2), net.patterns[4]) << "no noise";
  EXPECT_EQ(PanelPattern(hm, 3), Pattern::AllDark()) << "no class in memory: all dark";
  Shot(hm, "digcpn_operation_fresh");

  // With the class count and threshold that a training of the same run
  // leaves in memory, the classes of the file answer.
  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  p2.layer.classCount = 3;
  p2.layer.hammingThreshold = ThresholdFromPercent(10);
  KeyScript k2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, ToOperation(k2).Key('O').Key('4'), p2));
  EXPECT_EQ(PanelPattern(hm2, 3), net.patterns[4]);
  EXPECT_EQ(p2.layer.winningClass, 2) << "digit 4 founded class 2";
  Shot(hm2, "digcpn_operation_match");
}

TEST(DigcpnProgramTest, TrainThenOperateInTheSameRun) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  ToTraining(k, "10", "0").Pause(4000).Esc();
  k.Ext(kDown).Enter().Enter();  // item 3, the network just saved
  k.Key('R').Text("5").Enter();  // noise 5 %: 3 cells
  k.Key('O').Key('8');
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  ASSERT_GE(p.layer.classCount, 1);
  EXPECT_EQ(hm.Text(36, 20, 11), "Ruido :  5%");
  const Pattern clean = PanelPattern(hm, 1);
  const Pattern input = PanelPattern(hm, 2);
  EXPECT_EQ(clean, FixtureDigits()[8]);
  EXPECT_EQ(Differences(clean, input), 3);
  // The answer is what the layer in memory gives for the input shown.
  ClassLayer copy = p.layer;
  EXPECT_EQ(PanelPattern(hm, 3), Recognise(copy, input));
  Shot(hm, "digcpn_operation");

  // Without noise, a digit that has its class is answered with it.
  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  KeyScript k2;
  // The network file of the first run exists: S to the overwrite question.
  ToTraining(k2, "10", "0").Pause(4000).Esc().Key('S').Ext(kDown).Enter().Enter().Key('o');
  for (int d = 0; d <= 9; ++d) k2.Key(static_cast<uint8_t>('0' + d));
  ASSERT_TRUE(RunUntilKeysEnd(hm2, k2, p2));
  ClassLayer copy2 = p2.layer;
  const Pattern nine = FixtureDigits()[9];
  const Pattern answer = Recognise(copy2, nine);
  EXPECT_EQ(PanelPattern(hm2, 3), answer);
  if (answer != Pattern::AllDark()) {
    EXPECT_LE(Differences(answer, nine), 5) << "the class of a nearby prototype";
  }
}

TEST(DigcpnProgramTest, NetworkSavedInOneRunLoadsInAnother) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  pc::HeadlessMachine hm(Options(1));
  Program p;
  KeyScript k;
  ToTraining(k, "20", "10").Pause(2000).Esc().Esc();
  ASSERT_EQ(RunProgram(hm, k, p), 0);

  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  KeyScript k2;
  ToOperation(k2).Esc().Esc();
  EXPECT_EQ(RunProgram(hm2, k2, p2), 0);
  EXPECT_EQ(p2.layer.block.weights, p.layer.block.weights);
  EXPECT_EQ(p2.layer.block.patterns, p.layer.block.patterns);
  EXPECT_EQ(p2.layer.patterns, FixtureDigits());
  EXPECT_EQ(p2.layer.classCount, 0) << "the file holds no class count";
}

TEST(DigcpnProgramTest, RefusedNetworkFilesLeaveTheNetworkInMemory) {
  std::string wild = FormatNetworkFile(ThreeClassNetwork().block);
  wild[600] = static_cast<char>(0x83);  // a prototype value of 4 or more
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"a digbp network", std::string(11787, '\x81'), "Rede invalida ! <ESC>"},
      {"a prototype out of range", wild, "Rede invalida ! <ESC>"},
      {"a short file", std::string(100, '\0'), "Rede invalida ! <ESC>"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    WriteText("OUTRA.RED", c.bytes);
    WriteFixturePad("OUTRA.PAD");
    pc::HeadlessMachine hm(Options(9));
    Program p;
    p.layer = ThreeClassNetwork();
    const ClassLayer before = p.layer;
    KeyScript k;
    ASSERT_TRUE(RunUntilKeysEnd(hm, ToOperation(k), p)) << c.what;
    EXPECT_EQ(hm.Text(19, 13, 11), "  OUTRA.RED") << c.what;
    EXPECT_EQ(hm.Text(36, 13, static_cast<int>(std::string(c.message).size())), c.message) << c.what;
    EXPECT_EQ(p.layer.block.weights, before.block.weights) << c.what;
    EXPECT_EQ(p.layer.block.patterns, before.block.patterns) << c.what;
    if (c.bytes.size() == 11787) Shot(hm, "digcpn_refused_network");

    pc::HeadlessMachine hm2(Options(9));
    Program p2;
    KeyScript k2;
    ToOperation(k2).Key('x').Esc().Esc();
    EXPECT_EQ(RunProgram(hm2, k2, p2), 0) << c.what << ": Esc closes the box, then the menu";
  }
}

TEST(DigcpnProgramTest, MissingPatternFileOfTheNetwork) {
  TempFolder dir;
  ASSERT_EQ(SavePatternsOrPrototypes(ThreeClassNetwork(), "SO.RED"), FileResult::Ok);
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  ASSERT_TRUE(RunUntilKeysEnd(hm, ToOperation(k), p));
  EXPECT_EQ(hm.Text(19, 13, 8), "  SO.PAD");
  EXPECT_EQ(hm.Text(36, 13, 22), "Nao encontrado ! <ESC>");
  EXPECT_EQ(hm.Attr(58, 13), 17);
  pc::HeadlessMachine hm2(Options(9));
  Program p2;
  KeyScript k2;
  EXPECT_EQ(RunProgram(hm2, ToOperation(k2).Esc().Esc(), p2), 0);
}

TEST(DigcpnProgramTest, NoiseQuestion) {
  TempFolder dir;
  const ClassLayer net = ThreeClassNetwork();
  ASSERT_EQ(SavePatternsOrPrototypes(net, "REDE.RED"), FileResult::Ok);
  ASSERT_EQ(SavePatternsOrPrototypes(net, "REDE.PAD"), FileResult::Ok);
  struct Case {
    const char* typed;  // answers, separated by Enter
    const char* shown;
  } cases[] = {
      {"20", "20%"}, {"2.5", " 3%"}, {"30\r-1\rx\r12.4", "12%"}, {"", " 0%"}, {"1E1", "10%"},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine hm(Options(9));
    Program p;
    KeyScript k;
    ToOperation(k).Key('r').Text(c.typed).Enter().Key('O').Key('1');
    ASSERT_TRUE(RunUntilKeysEnd(hm, k, p)) << c.typed;
    EXPECT_EQ(hm.Text(36, 20, 11), std::string("Ruido : ") + c.shown) << c.typed;
    const int cells = Differences(PanelPattern(hm, 1), PanelPattern(hm, 2));
    const int expected = std::string(c.shown) == "20%" ? 11 : std::string(c.shown) == " 3%" ? 1 :
                         std::string(c.shown) == "12%" ? 7 : std::string(c.shown) == "10%" ? 5 : 0;
    EXPECT_EQ(cells, expected) << c.typed;
  }
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  ASSERT_TRUE(RunUntilKeysEnd(hm, ToOperation(k).Key('R').Text("7"), p));
  EXPECT_EQ(hm.Text(22, 21, 25), "  Valor entre 0 e 20% : 7");
  EXPECT_EQ(hm.Text(36, 24, 5), "Ruido");
  Shot(hm, "digcpn_noise_question");
}

// ---- pattern editor through the program's save routine ---------------------

TEST(DigcpnProgramTest, DrawnPatternsAreSavedThroughTheProgramsRoutine) {
  TempFolder dir;
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  k.Enter().Enter();           // title, item 1
  k.Enter();                   // light the first cell of digit 0
  for (int d = 0; d < 10; ++d) k.Key(pc::key::Tab);
  k.Text("NOVO").Enter();      // the save-pattern dialog
  k.Esc();
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  const std::string f = ReadText("NOVO.pad");
  ASSERT_EQ(f.size(), 540u);
  EXPECT_EQ(static_cast<uint8_t>(f[0]), 0x01);
  EXPECT_EQ(f.substr(1), std::string(539, '\xFF'));
  EXPECT_EQ(p.layer.patterns[0].Cell(1), 1);
}

}  // namespace
}  // namespace digcpn
