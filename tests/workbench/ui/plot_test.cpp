// The plot drawn into an image: the pixels of the crosses and curves, the
// drawing order, and plots of values that cannot be drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "tests/workbench/ui/harness.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/plot.h"

namespace sorvani::test {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kFuchsia = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kYellow = qRgb(255, 255, 0);

int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

TEST(UiPlot, RightAfterStartTheAreaIsBlack) {
  Harness h;
  const QImage image = h.Plot(688, 400);
  EXPECT_EQ(CountColour(image, kBlack), 688 * 400);
}

TEST(UiPlot, CrossArmsAndCentrePixel) {
  // A window 701 pixels wide and 451 high: the origin falls on pixel
  // (350, 225); a training sample there and a test sample at (0.5, -0.5).
  Harness h;
  TMainForm& m = *h.App().MainForm;
  m.State.TestSet = {{0.5, -0.5}, {0, 0}};  // no training set: no curve
  const QImage image = h.Plot(701, 451);
  // The test sample at the origin, drawn in fuchsia.
  const int cx = 350, cy = 225;
  EXPECT_EQ(image.pixel(cx, cy), kFuchsia);
  for (int d = -6; d <= 5; ++d) {
    EXPECT_EQ(image.pixel(cx + d, cy), kFuchsia) << "horizontal arm " << d;
    EXPECT_EQ(image.pixel(cx, cy + d), kFuchsia) << "vertical arm " << d;
  }
  // No end pixel on the right and below; nothing beyond the arms.
  EXPECT_EQ(image.pixel(cx + 6, cy), kBlack);
  EXPECT_EQ(image.pixel(cx, cy + 6), kBlack);
  EXPECT_EQ(image.pixel(cx - 7, cy), kBlack);
  EXPECT_EQ(image.pixel(cx, cy - 7), kBlack);
  EXPECT_EQ(image.pixel(cx + 1, cy + 1), kBlack);
  // (0.5, -0.5): sx = 0.5 * 350.5 + 350.5 = 525.75, sy = 225.5 + 112.75.
  EXPECT_EQ(image.pixel(525, 338), kFuchsia);
  EXPECT_EQ(image.pixel(519, 338), kFuchsia);
  EXPECT_EQ(image.pixel(531, 338), kBlack);
  EXPECT_EQ(CountColour(image, kFuchsia), 2 * 23);
  EXPECT_EQ(CountColour(image, kWhite), 0);  // no curve without a training set
}

TEST(UiPlot, ASampleAtTheCornerIsHalfOutside) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  m.State.TestSet = {{1, 1}};
  const QImage image = h.Plot(400, 300);
  // Centred at (400, 0): the vertical arm stands in column 400, outside;
  // of the horizontal arm the 6 pixels to the left are seen.
  for (int x = 394; x < 400; ++x) EXPECT_EQ(image.pixel(x, 0), kFuchsia) << x;
  EXPECT_EQ(CountColour(image, kFuchsia), 6);
}

TEST(UiPlot, FlatCurveAndDrawingOrder) {
  // Initial range 0: every weight is 0, so the untrained curve is the
  // horizontal line through the middle; it covers the training crosses.
  Harness h;
  TMainForm& m = *h.App().MainForm;
  const QString file = h.WriteFile("flat.trn", "0 0\n0.5 0.5\n");
  h.LoadSets(file);
  h.SetParameters(10, 3, 100, 0);
  const int w = 700, hgt = 451;
  const QImage image = h.Plot(w, hgt);
  const int row = 225;
  // The curve's ends: it starts at column 0 and runs across the width.
  EXPECT_EQ(image.pixel(0, row), kWhite);
  for (int x = 0; x <= w - 2; ++x) ASSERT_EQ(image.pixel(x, row), kWhite) << x;
  EXPECT_EQ(image.pixel(0, row - 1), kBlack);
  EXPECT_EQ(image.pixel(0, row + 1), kBlack);
  // The crosses lie under the curve: the centre pixel of (0, 0) is white,
  // its vertical arm green.
  EXPECT_EQ(image.pixel(350, row), kWhite);
  EXPECT_EQ(image.pixel(350, row - 3), kLime);
  EXPECT_EQ(image.pixel(350, row + 3), kLime);
  // (0.5, 0.5): sx = 525, sy = 225.5 - 112.75 = 112.75.
  EXPECT_EQ(image.pixel(525, 112), kLime);
  EXPECT_EQ(image.pixel(519, 112), kLime);
  EXPECT_EQ(image.pixel(530, 112), kLime);
  EXPECT_EQ(image.pixel(531, 112), kBlack);
  EXPECT_EQ(image.pixel(525, 106), kLime);
  EXPECT_EQ(image.pixel(525, 117), kLime);
  EXPECT_EQ(image.pixel(525, 118), kBlack);

  // With the hidden neurons shown, their dash-dot curves (all 0 here) lie
  // over the white one: yellow dashes with white in the gaps.
  m.NeuroniosOcultos1->trigger();
  const QImage hidden = h.Plot(w, hgt);
  int yellow = 0, white = 0;
  for (int x = 0; x <= w - 2; ++x) {
    yellow += hidden.pixel(x, row) == kYellow;
    white += hidden.pixel(x, row) == kWhite;
  }
  EXPECT_GT(yellow, w / 3);
  EXPECT_GT(white, w / 10);
  EXPECT_EQ(yellow + white, w - 1);
  EXPECT_EQ(hidden.pixel(0, row), kYellow);  // a dash starts the curve
}

TEST(UiPlot, ATrainedCurveReachesEveryColumn) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("fit.trn", "-1 -0.5\n-0.5 -0.25\n0 0\n0.5 0.25\n1 0.5\n"));
  h.SetParameters(2000, 3, 100, 20);
  m.Treinar1->trigger();
  ASSERT_TRUE(m.State.Trained);
  const QImage image = h.Plot(640, 400);
  for (int x = 0; x <= 638; ++x) {
    bool found = false;
    for (int y = 0; y < 400 && !found; ++y) found = image.pixel(x, y) == kWhite;
    ASSERT_TRUE(found) << "column " << x;
  }
  // Near y = x / 2: at x = 0.5 the curve passes close to pixel row
  // 200 - 0.25 * 200 = 150.
  int rowAt480 = -1;
  for (int y = 0; y < 400; ++y) {
    if (image.pixel(480, y) == kWhite) rowAt480 = y;
  }
  EXPECT_NEAR(rowAt480, 150, 25);
}

TEST(UiPlot, TheHiddenCurveIsTheNeuronsContribution) {
  // One hidden neuron: wherever its dash-dot curve shows, it stands at the
  // row of the neuron's output times its output weight at that column.
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("one.trn", "-1 1.1\n-0.5 0.9\n0 0.3\n0.5 -0.3\n1 -0.5\n"));
  h.SetParameters(3000, 1, 200, 50);
  m.Treinar1->trigger();
  ASSERT_TRUE(m.State.Trained);
  // The output bias sets the white curve well apart from the yellow one.
  ASSERT_GT(std::fabs(m.State.Net.GetOutputBias()), 0.1);
  m.NeuroniosOcultos1->trigger();
  const int w = 500, hgt = 400;
  const QImage image = h.Plot(w, hgt);
  TMLP& net = m.State.Net;
  int checked = 0;
  for (int col = 0; col < w - 1; ++col) {
    const double x = -1 + col * (2.0 / w);
    net.SetInput(x);
    net.Evaluate();
    const double row = hgt / 2.0 - net.GetHiddenOutput(0) * hgt / 2.0;
    for (int y = 0; y < hgt; ++y) {
      if (image.pixel(col, y) != kYellow) continue;
      ++checked;
      EXPECT_NEAR(y, row, 3.0) << "column " << col;
    }
  }
  EXPECT_GT(checked, w / 3);
}

TEST(UiPlot, ValuesThatCannotBeDrawnAreSkippedWithoutABox) {
  // Initial range 0 and a target of 1E100: one step moves only the output
  // bias, to 1E99, so the whole output curve lies beyond 32-bit pixels; the
  // sample's cross too. The hidden curves (all 0) are still drawn.
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("far.trn", "0 1e100\n"));
  m.State.TestSet = {{0.5, 0.5}};
  h.SetParameters(1, 2, 100, 0);
  m.Treinar1->trigger();
  ASSERT_TRUE(m.State.Trained);
  m.NeuroniosOcultos1->trigger();
  for (int round = 0; round < 3; ++round) {  // repeated repaints
    const QImage image = h.Plot(600, 400);
    EXPECT_EQ(CountColour(image, kWhite), 0);
    EXPECT_EQ(CountColour(image, kLime), 0);
    EXPECT_EQ(CountColour(image, kFuchsia), 23);
    EXPECT_GT(CountColour(image, kYellow), 200);
    m.grab();
  }
  EXPECT_TRUE(h.errors.empty());
}

TEST(UiPlot, APlotOfWidthZeroOrOfPointsFarOutsideDrawsWhatItCan) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  m.State.TrainSet = {{0, 0}, {0, 2e9}, {1e300, 0}, {0, -1e7}};
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter canvas(&image);
    m.FormPaint(canvas, 0, 10);  // no curve step at all: nothing drawn, no hang
  }
  EXPECT_EQ(CountColour(image, kWhite), 0);
  // A cross whose centre is far outside but within 32 bits is clipped.
  const QImage wide = h.Plot(300, 200);
  EXPECT_EQ(wide.pixel(150, 100), kLime);
  EXPECT_EQ(wide.pixel(150, 199), kBlack);  // the cross at y = -1E7 is far below
  EXPECT_GT(CountColour(wide, kWhite), 250);
  EXPECT_EQ(h.errors.size(), 0u);
  // The pixel of a plane point, cut toward zero, within 32 bits.
  EXPECT_EQ(PixelOf(-0.5, 3.9), QPoint(0, 3));
  EXPECT_EQ(PixelOf(2147483647.5, 0), QPoint(2147483647, 0));
  EXPECT_FALSE(PixelOf(2147483648.0, 0).has_value());
  EXPECT_FALSE(PixelOf(0, -2147483649.0).has_value());
  EXPECT_FALSE(PixelOf(std::nan(""), 0).has_value());
}

TEST(UiPlot, TheWindowRepaintsOnResize) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  m.State.TestSet = {{0, 0}};
  m.show();
  m.resize(500, 350);
  QApplication::processEvents();
  QImage shot = m.PlotArea->grab().toImage();
  const int w = m.PlotArea->width(), hh = m.PlotArea->height();
  EXPECT_EQ(shot.pixel(w / 2, hh / 2), kFuchsia);
  m.resize(300, 250);
  QApplication::processEvents();
  shot = m.PlotArea->grab().toImage();
  EXPECT_EQ(shot.pixel(m.PlotArea->width() / 2, m.PlotArea->height() / 2), kFuchsia);
  m.hide();
}

}  // namespace
}  // namespace sorvani::test
