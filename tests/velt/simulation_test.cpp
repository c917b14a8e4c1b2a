// The simulation screen and the cluster view of VELT on the headless
// machine, on the EGA and the CGA driver: the five display screens, the
// side panel, the live keys, resume, pause, and the still view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness.h"
#include "pc/crt.h"
#include "pc/headless.h"
#include "pc/machine.h"
#include "velt/display.h"
#include "velt/program.h"

namespace velt {
namespace {

using pc::KeyScript;
using testing::ColumnOf;
using testing::CountPixels;
using testing::Quick;
using testing::RunProgram;
using testing::RunUntilKeysEnd;
using testing::Shot;

// Pixels of a colour inside the plot square.
int InPlot(const pc::HeadlessMachine& hm, int plot_width, int colour) {
  return CountPixels(hm, kPlotLeft + 1, kPlotTop + 1, kPlotLeft + plot_width - 1,
                     kPlotTop + kPlotHeight - 1, colour);
}

// Pixels of a colour in the 8-pixel-high text row at (x, y) of n characters.
int InLabel(const pc::HeadlessMachine& hm, int x, int y, int n, int colour) {
  return CountPixels(hm, x, y, x + 8 * n - 1, y + 7, colour);
}

TEST(SimulationTest, RightAfterStartARandomSetIsDrawnAndTrained) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("1S").Pause(2000).Esc().Text("FFn"), p), 0);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_GE(p.st.clusters.count, 2);
  EXPECT_LE(p.st.clusters.count, 4);
  EXPECT_TRUE(p.st.flags.clustersDefined);
  EXPECT_TRUE(p.st.flags.simulationHasRun);
  EXPECT_GT(p.st.net.iteration, 20);
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  // Without entered probabilities every cluster got 100 / n.
  const int n = p.st.clusters.count;
  EXPECT_EQ(p.st.clusters.probability[3], Real6(100) / Real6(n));
}

TEST(SimulationTest, SidePanelAndStaticScreen) {
  for (int driver : {3, 1}) {
    SCOPED_TRACE(driver);
    const bool ega = driver == 3;
    const int pw = ega ? 380 : 410;
    const int white = ega ? 15 : 1;
    pc::HeadlessMachine hm(Quick(driver));
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn2AS"), p));
    ASSERT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
    EXPECT_EQ(p.st.plotWidth, pw);
    // The frame round the plot and the texts of the panel.
    EXPECT_EQ(hm.Pixel(114, 100), white);
    EXPECT_EQ(hm.Pixel(pw + 116, 100), white);
    EXPECT_EQ(hm.Pixel(300, 181), white);
    EXPECT_GT(InLabel(hm, 540, 1, 9, white), 20) << "ESC - Sai";
    EXPECT_GT(InLabel(hm, 628, 17, 1, white), 5) << "one layer: 1";
    if (ega) {
      EXPECT_GT(InLabel(hm, 540, 37, 8, 12), 20) << "Tela [2] selected at entry";
      EXPECT_EQ(InLabel(hm, 540, 28, 8, 12), 0);
      EXPECT_GT(InLabel(hm, 540, 28, 8, 15), 20);
      EXPECT_GT(InLabel(hm, 540, 171, 6, 4), 5) << "iteration count in red";
      EXPECT_GT(InLabel(hm, 540, 161, 9, 11), 20) << "Iteracao.";
      EXPECT_GT(CountPixels(hm, 125, 1, 125 + 8 * 43, 8, 7), 100) << "title";
    } else {
      // Red would be black in the two-colour mode: the count is white.
      EXPECT_GT(InLabel(hm, 540, 171, 6, 1), 5) << "iteration count visible";
      EXPECT_GT(InLabel(hm, 540, 191, 8, 1), 5) << "error visible";
    }
    // Tick marks of the horizontal axis follow the plot width.
    EXPECT_GT(InLabel(hm, 521 - 10 * (ega ? 3 : 0), 177, 1, white), 3) << "tick of 1.0";
    Shot(hm, ega ? "velt_sim_one_layer_ega" : "velt_sim_one_layer_cga");
    // One layer: the output decision lines in the slot colours.
    if (ega) {
      EXPECT_GT(InPlot(hm, pw, 9), 20);
      EXPECT_GT(InPlot(hm, pw, 10), 20);
    } else {
      EXPECT_GT(InPlot(hm, pw, 1), 60);
    }
  }
}

TEST(SimulationTest, FiveScreensOnBothDrivers) {
  for (int driver : {3, 1}) {
    const bool ega = driver == 3;
    const int pw = ega ? 380 : 410;
    for (char screen = '1'; screen <= '5'; ++screen) {
      SCOPED_TRACE(::testing::Message() << driver << " " << screen);
      pc::HeadlessMachine hm(Quick(driver));
      Program p;
      // Two layers, three random clusters, then the screen's key once the
      // run has gone on for a while.
      ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("2Cn3AS").Pause(1500).Key(screen), p));
      ASSERT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
      Shot(hm, std::string("velt_screen") + screen + (ega ? "_ega" : "_cga"));
      const int label_y = 28 + 9 * (screen - '1');
      if (ega) {
        EXPECT_GT(InLabel(hm, 540, label_y, 8, 12), 20) << "selected label";
        for (char other = '1'; other <= '4'; ++other) {
          if (other != screen) {
            EXPECT_EQ(InLabel(hm, 540, 28 + 9 * (other - '1'), 8, 12), 0);
          }
        }
      }
      const int lit = ega ? InPlot(hm, pw, 9) + InPlot(hm, pw, 10) + InPlot(hm, pw, 11)
                          : InPlot(hm, pw, 1);
      switch (screen) {
        case '1':
          // The two hidden decision lines in white, and the outlines.
          EXPECT_GT(InPlot(hm, pw, ega ? 15 : 1), 100);
          EXPECT_GT(lit, 20);
          break;
        case '2':
        case '3':
        case '4':
          EXPECT_GT(lit, 30);
          if (ega) {
            EXPECT_LE(InPlot(hm, pw, 15), 1) << "no hidden lines here (one pixel: the sample)";
          }
          break;
        case '5':
          // The shaded grid covers much of the plot.
          EXPECT_GT(lit + (ega ? InPlot(hm, pw, 15) : 0), 3000);
          if (ega) {
            EXPECT_GT(InLabel(hm, 540, 64, 8, 12), 10) << "[-]  [+]";
          }
          break;
      }
    }
  }
}

TEST(SimulationTest, OneLayerKeepsTheOneLayerView) {
  // With one layer a digit moves the highlight but the input plane stays;
  // '5' leaves "Tela [5]" white.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn3AS").Pause(500).Text("5"), p));
  EXPECT_EQ(InLabel(hm, 540, 64, 8, 12), 0);
  EXPECT_GT(InLabel(hm, 540, 64, 8, 15), 20);
  EXPECT_EQ(InLabel(hm, 540, 37, 8, 12), 0);
  EXPECT_LT(InPlot(hm, 380, 15), 200) << "no grid";
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Cn3AS").Pause(500).Text("1"), p2));
  EXPECT_GT(InLabel(hm2, 540, 28, 8, 12), 20);
  EXPECT_LE(InPlot(hm2, 380, 15), 1) << "no hidden lines with one layer";
}

TEST(SimulationTest, LiveKeysChangeTheRunningParameters) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  KeyScript k;
  k.Text("1Cn2AS").Pause(300);
  k.Text("T").Text("abc").Enter().Text("0.5").Enter();  // asked again after letters
  k.Text("F").Text(".999").Enter();
  k.Text("M").Text("0").Enter();
  k.Text("A").Text("2").Enter();
  k.Text("B").Enter();  // nothing typed: kept
  k.Text("c");
  k.Pause(300).Esc();
  EXPECT_EQ(RunProgram(hm, KeyScript(k).Text("FFn"), p), 0);
  const TrainingParameters& t = p.st.live;
  EXPECT_LT(t.learningRate, Real6(0.5)) << "damped after the change";
  EXPECT_GT(t.learningRate, Real6(0.3));
  EXPECT_EQ(t.damping, Real6(0.999));
  EXPECT_EQ(t.momentum, Real6(0));
  EXPECT_EQ(t.gainA, Real6(2));
  EXPECT_EQ(t.gainB, Real6(1));
  EXPECT_TRUE(t.twoLayers) << "C toggles the live layer count";
  // The initial copy is not touched.
  EXPECT_EQ(p.st.initial.learningRate, Real6(0.1));
  EXPECT_FALSE(p.st.initial.twoLayers);

  // While a value is typed its label turns light blue and the typed text
  // shows in the field.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Cn2AS").Pause(300).Text("M").Text("0.7"), p2));
  EXPECT_GT(InLabel(hm2, 540, 113, 12, 9), 20);
  EXPECT_GT(InLabel(hm2, 540, 121, 3, 15), 10);
  EXPECT_EQ(InLabel(hm2, 564, 121, 3, 15), 0) << "old value cleared";
  Shot(hm2, "velt_live_edit");
}

TEST(SimulationTest, DampedLearningRateIsRewrittenEveryIteration) {
  // With the damping factor exactly 1 the learning rate on the panel stays
  // as drawn at the start; with 0.999 it is rewritten and shrinks.
  auto lr_pixels = [](const pc::HeadlessMachine& hm) {
    std::string bits;
    for (int y = 83; y <= 90; ++y) {
      for (int x = 540; x < 580; ++x) bits += hm.Pixel(x, y) ? '#' : '.';
    }
    return bits;
  };
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn2AS"), p));
  EXPECT_EQ(p.st.live.learningRate, Real6(0.1));
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  KeyScript k;
  k.Text("1Cn2APP").Enter().Text("0.999").Enter();
  for (int i = 0; i < 4; ++i) k.Enter();
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Esc().Text("S"), p2));
  const int32_t n = p2.st.net.iteration;
  ASSERT_GT(n, 50);
  EXPECT_LT(p2.st.live.learningRate, Real6(0.1 * std::pow(0.999, n - 2)));
  EXPECT_GT(p2.st.live.learningRate, Real6(0.1 * std::pow(0.999, n + 2)));
  EXPECT_NE(lr_pixels(hm), lr_pixels(hm2)) << "0.1000 against 0.09xx";
}

TEST(SimulationTest, ResumeOrStartAfresh) {
  KeyScript first;
  first.Text("1Cn2AS").Pause(1000).Esc();
  pc::HeadlessMachine hm0(Quick());
  Program p0;
  ASSERT_TRUE(RunUntilKeysEnd(hm0, first, p0));
  const int32_t once = p0.st.net.iteration;
  ASSERT_GT(once, 10);
  // The question after a run.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(first).Text("S"), p));
  EXPECT_EQ(hm.Text(23, 7, 33), "Continua a partir da parada?(s/n)");
  EXPECT_EQ(hm.Char(22, 6), 213);
  Shot(hm, "velt_resume_question");
  struct Case {
    KeyScript answer;
    bool resumed;
  };
  const Case cases[] = {{KeyScript().Text("s"), true},
                        {KeyScript().Enter(), true},
                        {KeyScript().Esc(), true},
                        {KeyScript().Text("n"), false},
                        {KeyScript().Text("N"), false}};
  for (const Case& c : cases) {
    pc::HeadlessMachine hm2(Quick());
    Program p2;
    KeyScript k(first);
    k.Text("S");
    for (const auto& item : c.answer.Items()) k.Key(static_cast<uint8_t>(item.word & 0xFF));
    ASSERT_TRUE(RunUntilKeysEnd(hm2, k.Pause(1000).Esc(), p2));
    SCOPED_TRACE(c.resumed);
    if (c.resumed) {
      EXPECT_GT(p2.st.net.iteration, once + once / 2);
    } else {
      EXPECT_LT(p2.st.net.iteration, once + once / 2);
    }
  }
}

TEST(SimulationTest, ANewCountOrALoadStartsAfreshWithoutAsking) {
  testing::TempFolder tmp;
  KeyScript first;
  first.Text("1Cn2AS").Pause(500).Esc();
  struct Case {
    const char* name;
    KeyScript between;
  };
  const Case cases[] = {
      {"new count", KeyScript().Text("Cn3A")},
      {"load", KeyScript().Text("FS").Text("um").Enter().Text("Cs").Text("um").Enter()},
      {"restart", KeyScript().Text("Fr1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessMachine hm(Quick());
    Program p;
    KeyScript k(first);
    for (const auto& item : c.between.Items()) k.Key(static_cast<uint8_t>(item.word & 0xFF));
    ASSERT_TRUE(RunUntilKeysEnd(hm, k.Text("S"), p));
    EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics) << "no question: the run is on";
    EXPECT_LT(p.st.net.iteration, 1000);
  }
}

TEST(SimulationTest, PauseHoldsTheRunUntilAKey) {
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn2AS").Pause(300).Text("P").Pause(5000).Text("x").Esc(), p));
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript().Text("1Cn2AS").Pause(300).Text("Q").Pause(5000).Text("x").Esc(), p2));
  EXPECT_LT(p.st.net.iteration * 4, p2.st.net.iteration);
  // The label shows the pause in blue.
  pc::HeadlessMachine hm3(Quick());
  Program p3;
  ASSERT_TRUE(RunUntilKeysEnd(hm3, KeyScript().Text("1Cn2AS").Pause(300).Text("P"), p3));
  EXPECT_GT(InLabel(hm3, 540, 9, 10, 1), 20);
  // A cursor key counts as two keys: 0 is ignored, the down key's 80 is P.
  pc::HeadlessMachine hm4(Quick());
  Program p4;
  ASSERT_TRUE(RunUntilKeysEnd(hm4, KeyScript().Text("1Cn2AS").Pause(300).Ext(pc::key::Down), p4));
  EXPECT_GT(InLabel(hm4, 540, 9, 10, 1), 20);
}

TEST(SimulationTest, KeyCutsALongGridShort) {
  // The smallest cells (256 x 256) would take seconds per iteration; each
  // waiting key ends the grid at once.
  pc::HeadlessMachine hm(Quick());
  Program p;
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("2Cn2AS5-----").Esc().Text("FFn"), p), 0);
  EXPECT_LE(p.st.net.iteration, 10);
  EXPECT_LT(hm.EmulatedMs(), 20000);
}

TEST(SimulationTest, OverflowEndsTheRunWithAMessage) {
  // A damping factor of 1E30 makes the learning rate leave the range of the
  // reals within a few iterations.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1Cn2AS").Pause(200).Text("F").Text("1E30").Enter(), p));
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_NE(ColumnOf(hm, 7, "Estouro numerico"), 0);
  EXPECT_NE(ColumnOf(hm, 8, "Tecle <ESC>"), 0);
  EXPECT_TRUE(p.st.flags.simulationHasRun);
  Shot(hm, "velt_overflow");
  // Esc, and the menu is back.
  pc::HeadlessMachine hm2(Quick());
  Program p2;
  EXPECT_EQ(RunProgram(hm2, KeyScript().Text("1Cn2AS").Pause(200).Text("F").Text("1E30").Enter().Esc().Text("FFn"), p2), 0);
}

TEST(ClusterViewTest, ClustersAndInitialSynapses) {
  for (int driver : {3, 1}) {
    SCOPED_TRACE(driver);
    const bool ega = driver == 3;
    const int pw = ega ? 380 : 410;
    KeyScript k;
    k.Text("1Cn2T");
    k.Text("R").Text("-0.5").Enter().Text("0.5").Enter().Text("0.2").Enter().Text("0.3").Enter();
    k.Text("C").Text("0.5").Enter().Text("-0.5").Enter().Text("0.1").Enter().Esc();
    // Synapses: W1 at (0, 0.8) (hidden: never drawn), W3 at (0.2, 0.2).
    k.Text("PS").Text("0").Enter().Text("0.8").Enter().Enter().Enter();
    k.Text("0.2").Enter().Text("0.2").Enter().Enter().Enter().Esc();
    pc::HeadlessMachine hm(Quick(driver));
    Program p;
    ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(k).Text("Vx"), p));
    ASSERT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
    Shot(hm, ega ? "velt_view_ega" : "velt_view_cga");
    const int c3 = ega ? 9 : 1, c4 = ega ? 10 : 1;
    auto at = [&](Real6 x, Real6 y, int dx, int dy) {
      return hm.Pixel(kPlotLeft + ScreenX(x, pw) + dx, kPlotTop + ScreenY(y) + dy);
    };
    // The circle: radius 0.1 * pw / 2 to the right of its centre.
    const int r = ScaledPixels(0.1, pw, 2);
    EXPECT_EQ(at(0.5, -0.5, r, 0), c4);
    EXPECT_EQ(at(0.5, -0.5, 0, 0), 0);
    // The rectangle's corners.
    const int hw = ScaledPixels(0.2, pw, 4), hh = ScaledPixels(0.3, kPlotHeight, 4);
    EXPECT_EQ(at(-0.5, 0.5, -hw, -hh), c3);
    EXPECT_EQ(at(-0.5, 0.5, hw, hh), c3);
    EXPECT_EQ(at(0.2, 0.2, 0, 0), c3) << "initial synapse of the first output neuron";
    EXPECT_EQ(at(0, 0.8, 0, 0), 0) << "hidden neurons are not drawn";
    EXPECT_EQ(hm.Pixel(kPlotLeft, 100), ega ? 15 : 1) << "frame";
    // Esc goes back to the menu.
    pc::HeadlessMachine hm2(Quick(driver));
    Program p2;
    ASSERT_TRUE(RunUntilKeysEnd(hm2, KeyScript(k).Text("Vx").Esc(), p2));
    EXPECT_EQ(hm2.machine().display, pc::DisplayMode::Text);
    EXPECT_EQ(hm2.Text(8, 3, 7), "Classes");
  }
  // Without clusters only the frame, the scales and the texts.
  pc::HeadlessMachine hm(Quick());
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1V"), p));
  EXPECT_EQ(InPlot(hm, 380, 9), 0);
  EXPECT_GT(CountPixels(hm, 0, 0, 639, 199, 15), 200);
}

TEST(ClusterViewTest, NoGraphicsShowsWhyAndReturns) {
  pc::HeadlessMachine hm(Quick(-2));
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("1V"), p));
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_NE(ColumnOf(hm, 8, "Tecle <ESC>"), 0);
  Shot(hm, "velt_no_graphics");
  pc::HeadlessMachine hm2(Quick(-2));
  Program p2;
  EXPECT_EQ(RunProgram(hm2, KeyScript().Text("1V").Esc().Text("S").Esc().Text("FFn"), p2), 0);
  EXPECT_FALSE(p2.st.flags.simulationHasRun);
}

}  // namespace
}  // namespace velt
