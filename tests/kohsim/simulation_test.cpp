// The graphics screens: the animated run and the cluster view, on the EGA
// and the CGA adapters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness.h"
#include "kohsim/core/clusters.h"
#include "kohsim/graphics_screen.h"
#include "kohsim/program.h"
#include "pc/crt.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace kohsim {
namespace {

using pc::KeyScript;

pc::HeadlessOptions Adapter(int driver) {
  pc::HeadlessOptions o;
  o.graph_driver = driver;
  o.idle_limit = std::chrono::seconds(2);
  return o;
}

// One circle at (0.5, 0.5) of radius 0.2 and one rectangle at (0.2, 0.7)
// of 0.2 by 0.1, half and half; n neurons at (0.2, 0.2).
Program SmallSetup(int n) {
  Program p;
  State& st = p.st;
  st.clusters.count = 2;
  EXPECT_TRUE(SetCircle(st, 1, 0.5, 0.5, 0.2));
  EXPECT_TRUE(SetRectangle(st, 2, 0.2, 0.7, 0.2, 0.1));
  st.clusters.probability[1] = 50;
  st.clusters.probability[2] = 50;
  st.clustersDefined = st.probabilitiesDefined = true;
  st.neurons.count = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    st.neurons.initialWx[i] = 0.2;
    st.neurons.initialWy[i] = 0.2;
  }
  st.weightsDefined = true;
  return p;
}

// Runs body until the keys run out; the screen stays as it was then.
void RunUntilKeysEnd(pc::HeadlessMachine& hm, const KeyScript& keys, const std::function<void()>& body) {
  hm.Feed(keys);
  try {
    hm.Run(body);
    ADD_FAILURE() << "the screen ended before its keys ran out";
  } catch (const pc::ScriptExhausted&) {
  }
}

int CountColour(const pc::HeadlessMachine& hm, int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += hm.Pixel(x, y) == colour;
  return n;
}

void Shot(const pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(testing::OutputDir() / (name + ".png"));
}

TEST(PlotTest, PlaneToPixels) {
  State st;
  st.plotScale = 380;
  EXPECT_EQ(ToScreenX(st, 0), 110);
  EXPECT_EQ(ToScreenX(st, 1), 490);
  EXPECT_EQ(ToScreenX(st, Real6(0.5)), 300);
  st.plotScale = 410;
  EXPECT_EQ(ToScreenX(st, 1), 520);
  EXPECT_EQ(ToScreenX(st, Real6(-0.25)), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(ToScreenY(0), 170);
  EXPECT_EQ(ToScreenY(1), 0);
  EXPECT_EQ(ToScreenY(Real6(0.5)), 85);
  EXPECT_EQ(ToScreenY(Real6(0.25)), 128);  // 127.5
}

struct AdapterCase {
  int driver;         // what the machine reports
  int scale;          // S
  int width, colours; // the mode entered
  int weight, trace;  // pixel values of weights and traces in the frame
  const char* name;
};
const AdapterCase kAdapters[] = {
    {3, 380, 640, 16, 12, 1, "ega"},
    {9, 380, 640, 16, 12, 1, "vga"},
    {1, 410, 640, 2, 1, 1, "cga"},  // colour 15 in two colours
    {2, 410, 640, 2, 1, 1, "mcga"},
};

TEST(SimulationScreenTest, PlotClustersWeightsAndTraces) {
  for (const AdapterCase& a : kAdapters) {
    SCOPED_TRACE(a.name);
    pc::HeadlessMachine hm(Adapter(a.driver));
    Program p = SmallSetup(1);
    RunUntilKeysEnd(hm, KeyScript(), [&] { RunSimulation(p); });
    const pc::Machine& m = hm.machine();
    ASSERT_EQ(m.display, pc::DisplayMode::Graphics);
    EXPECT_EQ(m.frame.width, a.width);
    EXPECT_EQ(m.frame.height, 200);
    EXPECT_EQ(m.frame.colours, a.colours);
    EXPECT_EQ(p.st.plotScale, a.scale);
    EXPECT_GT(p.st.training.presentations, 10);
    const int grey = a.colours == 2 ? 1 : 7;
    // Border with the gap for the label "1.0", the axes and their end.
    EXPECT_EQ(hm.Pixel(1, 100), grey);
    EXPECT_EQ(hm.Pixel(639, 100), grey);
    EXPECT_EQ(hm.Pixel(30, 10), grey);
    EXPECT_EQ(hm.Pixel(100, 10), 0) << "gap in the top border";
    EXPECT_EQ(hm.Pixel(115, 100), grey);
    EXPECT_EQ(hm.Pixel(115 + a.scale - 10, 180), grey);
    EXPECT_EQ(hm.Pixel(115 + a.scale + 5, 180), 0) << "axis ends at the scale";
    // The title and the stop hint have pixels in their rows.
    EXPECT_GT(CountColour(hm, grey, 135, 1, 460, 8), 100);
    EXPECT_GT(CountColour(hm, a.colours == 2 ? 1 : 15, 540, 1, 630, 8), 40);
    // The circle cluster: its rightmost point (screen pixels).
    const int cx = 5 + ToScreenX(p.st, 0.5), cy = 10 + ToScreenY(0.5);
    const int radius = a.scale == 380 ? 76 : 82;  // nearest(S * 0.2)
    EXPECT_EQ(hm.Pixel(cx + radius, cy), a.colours == 2 ? 1 : 15);
    EXPECT_EQ(hm.Pixel(cx + radius + 2, cy), 0);
    // The rectangle: its left side, half its width (nearest(S * 0.1)) left
    // of its centre.
    const int rx = 5 + ToScreenX(p.st, 0.2) - (a.scale == 380 ? 38 : 41), ry = 10 + ToScreenY(0.7);
    EXPECT_EQ(hm.Pixel(rx, ry), a.colours == 2 ? 1 : 15);
    // The current weight and the trace behind it.
    const int wx = 5 + ToScreenX(p.st, p.st.neurons.wx[1]);
    const int wy = 10 + ToScreenY(p.st.neurons.wy[1]);
    // A weight that no longer moves has its trace drawn from its own
    // pixel, so the pixel shows the weight or the trace colour.
    const int at = hm.Pixel(wx, wy);
    EXPECT_TRUE(at == a.weight || at == a.trace) << at;
    EXPECT_GE(CountColour(hm, a.weight, 6, 11, 634, 194), 1);
    if (a.colours == 16) {
      EXPECT_GT(CountColour(hm, a.trace, 100, 10, 600, 190), 20) << "traces in blue";
      EXPECT_EQ(hm.Pixel(5 + ToScreenX(p.st, 0.2), 10 + ToScreenY(0.2)), 12)
          << "the initial weight is drawn again at every presentation";
    }
    Shot(hm, std::string("kohsim_run_") + a.name);
  }
}

TEST(SimulationScreenTest, PauseQuestionsAndSwallowedKeys) {
  pc::HeadlessMachine hm(Adapter(3));
  Program p = SmallSetup(3);
  // A cursor key and a letter are swallowed; Esc pauses.
  RunUntilKeysEnd(hm, KeyScript().Pause(300).Ext(pc::key::Up).Key('x').Pause(300).Esc(),
                  [&] { RunSimulation(p); });
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_GT(CountColour(hm, 15, 475 + 16, 30, 475 + 136, 37), 40) << "Continuar?(S/N)";
  Shot(hm, "kohsim_run_pause");

  // The weights blink while the question stands: off, then on again.
  pc::HeadlessMachine hm2(Adapter(3));
  Program p2 = SmallSetup(3);
  RunUntilKeysEnd(hm2, KeyScript().Pause(300).Esc().Pause(200).Key('S'), [&] { RunSimulation(p2); });
  EXPECT_GT(CountColour(hm2, 15, 475, 30, 475 + 136, 37), 40) << "Consciencia?(S/N)";
  Shot(hm2, "kohsim_run_conscience");

  pc::HeadlessMachine hm3(Adapter(3));
  Program p3 = SmallSetup(3);
  hm3.Feed(KeyScript().Pause(300).Esc().Text("SS").Pause(300).Esc().Text("N"));
  EXPECT_EQ(hm3.Run([&] { RunSimulation(p3); }), 0);
  EXPECT_EQ(p3.st.training.conscienceFactor, 1);
  EXPECT_EQ(hm3.machine().display, pc::DisplayMode::Text);
  EXPECT_GE(p3.st.training.presentations, 2);
}

TEST(SimulationScreenTest, CounterLimitBringsThePauseByItself) {
  pc::HeadlessMachine hm(Adapter(3));
  Program p = SmallSetup(1);
  // No Esc: at the limit the question comes by itself; S (and conscience
  // N) cannot go on, so the question comes again, and N ends the run.
  // Keys that came during the run would be swallowed, so the run would
  // never end if the pause did not come by itself.
  hm.Feed(KeyScript().Pause(5'000'000).Key('S').Key('N').Pause(2000).Key('N'));
  EXPECT_EQ(hm.Run([&] { RunSimulation(p); }), 0);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(p.st.training.presentations, kMaxPresentations);
  EXPECT_EQ(p.st.training.t, kMaxPresentations);
  EXPECT_EQ(p.st.training.conscienceFactor, 0);
}

TEST(SimulationScreenTest, PaceOfTheAnimation) {
  // Seven random clusters and 30 random weights on the EGA screen.
  for (int driver : {3, 1}) {
    SCOPED_TRACE(driver);
    pc::HeadlessMachine hm(Adapter(driver));
    Program p;
    double start_ms = 0;
    hm.Feed(KeyScript().Pause(20'000).Esc().Key('N'));
    hm.Run([&] {
      p.st.clusters.count = 7;
      ASSERT_EQ(RandomClusters(p.st, p.rng, 0.5), RandomClustersResult::Drawn);
      p.st.neurons.count = 30;
      RandomInitialWeights(p.st, p.rng, Now());
      p.st.weightsDefined = true;
      start_ms = hm.EmulatedMs();
      RunSimulation(p);
    });
    const double seconds = 20.0;
    const double rate = p.st.training.presentations / seconds;
    std::printf("[ pace     ] driver %d: %d presentations in %.1f s emulated: %.1f per second\n",
                driver, p.st.training.presentations, seconds, rate);
    EXPECT_GE(rate, 20.0);
    EXPECT_LE(rate, 200.0);
    (void)start_ms;
  }
}

TEST(ClusterViewTest, FrameScaleClustersAndWeights) {
  for (const AdapterCase& a : kAdapters) {
    SCOPED_TRACE(a.name);
    pc::HeadlessMachine hm(Adapter(a.driver));
    Program p = SmallSetup(2);
    p.st.neurons.initialWx[2] = 0.6;
    p.st.neurons.initialWy[2] = 0.1;
    RunUntilKeysEnd(hm, KeyScript().Key('x').Key(13), [&] { ShowClustersAndWeights(p); });
    EXPECT_EQ(hm.KeysLeft(), 0u) << "keys other than Esc do not close the view";
    ASSERT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
    const int grey = a.colours == 2 ? 1 : 7;
    const int white = a.colours == 2 ? 1 : 15;
    EXPECT_EQ(p.st.plotScale, a.scale);
    // The frame of the unit square, no outer border.
    EXPECT_EQ(hm.Pixel(300, 10), grey);
    EXPECT_EQ(hm.Pixel(115 + a.scale, 100), grey);
    EXPECT_EQ(hm.Pixel(1, 100), 0);
    // The title starts 15 pixels further left on the EGA.
    const int d = a.scale == 380 ? 3 : 0;
    EXPECT_GT(CountColour(hm, grey, 150 - 5 * d, 1, 150 - 5 * d + 7, 8), 0);
    EXPECT_EQ(CountColour(hm, grey, 150 - 5 * d - 8, 1, 150 - 5 * d - 1, 8), 0);
    EXPECT_GT(CountColour(hm, grey, 540 - 5 * d, 80, 540 - 5 * d + 71, 97), 30) << "Tecle ESC";
    const int cx = 5 + ToScreenX(p.st, 0.5), cy = 10 + ToScreenY(0.5);
    EXPECT_EQ(hm.Pixel(cx + (a.scale == 380 ? 76 : 82), cy), white);
    EXPECT_EQ(hm.Pixel(5 + ToScreenX(p.st, 0.2), 10 + ToScreenY(0.2)), a.weight);
    EXPECT_EQ(hm.Pixel(5 + ToScreenX(p.st, 0.6), 10 + ToScreenY(0.1)), a.weight);
    Shot(hm, std::string("kohsim_view_") + a.name);
  }
}

TEST(ClusterViewTest, NothingBeforeClustersAndEscCloses) {
  pc::HeadlessMachine hm(Adapter(3));
  Program p;
  p.st.neurons.count = 5;  // weights at (0.01, 0.01), but no clusters yet
  RunUntilKeysEnd(hm, KeyScript(), [&] { ShowClustersAndWeights(p); });
  EXPECT_EQ(CountColour(hm, 12, 0, 0, 639, 199), 0) << "no weight pixels";
  EXPECT_EQ(CountColour(hm, 15, 0, 0, 639, 199), 0) << "no clusters";
  EXPECT_GT(CountColour(hm, 7, 0, 0, 639, 199), 500);

  pc::HeadlessMachine hm2(Adapter(3));
  hm2.Feed(KeyScript().Esc());
  EXPECT_EQ(hm2.Run([&] { ShowClustersAndWeights(p); }), 0);
  EXPECT_EQ(hm2.machine().display, pc::DisplayMode::Text);
}

TEST(GraphicsStartTest, NoAdapterShowsTheReason) {
  pc::HeadlessMachine hm(Adapter(-2));
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Text("V"), [&] { MainMenuLoop(p); });
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_NE(hm.Row(7).find("Graphics hardware not detected"), std::string::npos) << hm.Row(7);
  Shot(hm, "kohsim_no_graphics");
  pc::HeadlessMachine hm2(Adapter(-2));
  Program p2;
  hm2.Feed(KeyScript().Text("V").Esc().Text("Fn"));
  EXPECT_EQ(hm2.Run([&] { MainMenuLoop(p2); }), 0);
  EXPECT_EQ(hm2.KeysLeft(), 0u);
}

}  // namespace
}  // namespace kohsim
