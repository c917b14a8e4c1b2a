#include "workbench/ui/plot.h"

#include <QPolygon>
#include <cmath>
#include <exception>
#include <vector>
#include <algorithm>
#include <cstdint>

namespace sorvani {

TPlotColors DefaultPlotColors() {
  return {QColor(0, 255, 0), QColor(255, 0, 255), QColor(255, 255, 255), QColor(255, 255, 0)};
}

QPen PlotPen(const QColor& colour, Qt::PenStyle style) {
  QPen pen(colour);
  pen.setWidth(1);
  pen.setStyle(style);
  pen.setCapStyle(Qt::FlatCap);  // a line leaves out its end pixel
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void CanvasClear(QPainter& canvas, int w, int h, const QColor& colour) {
  if (w > 0 && h > 0) canvas.fillRect(0, 0, w, h, colour);
}

std::optional<QPoint> PixelOf(double sx, double sy) {
  constexpr double kLow = -2147483648.0;
  constexpr double kHigh = 2147483647.0;
  if (!std::isfinite(sx) || !std::isfinite(sy)) return std::nullopt;
  const double ix = std::trunc(sx);
  const double iy = std::trunc(sy);
  if (ix < kLow || ix > kHigh || iy < kLow || iy > kHigh) return std::nullopt;
  return QPoint(static_cast<int>(ix), static_cast<int>(iy));
}

void Cross(QPainter& canvas, double sx, double sy) {
  const auto p = PixelOf(sx, sy);
  if (!p) return;
  const int64_t ix = p->x();
  const int64_t iy = p->y();
  // Lines without their end pixel: ix - 6 .. ix + 5 and iy - 6 .. iy + 5.
  // Crosses near the edge of the 32-bit range lose the arm that would go
  // beyond it.
  auto line = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    constexpr int64_t kMin = INT32_MIN;
    constexpr int64_t kMax = INT32_MAX;
    if (x1 < kMin || x2 > kMax || y1 < kMin || y2 > kMax) return;
    canvas.drawLine(QPoint(static_cast<int>(x1), static_cast<int>(y1)),
                    QPoint(static_cast<int>(x2), static_cast<int>(y2)));
  };
  line(ix - 6, iy, ix + 6, iy);
  line(ix, iy - 6, ix, iy + 6);
}

namespace {

// Draws the polyline of the given pixels; a point that could not be
// computed or placed breaks the line, which goes on from the next good one.
void DrawCurve(QPainter& canvas, const std::vector<std::optional<QPoint>>& pixels) {
  QPolygon run;
  auto flush = [&] {
    if (run.size() >= 2) canvas.drawPolyline(run);
    run.clear();
  };
  for (const auto& p : pixels) {
    if (p) {
      run << *p;
    } else {
      flush();
    }
  }
  flush();
}

}  // namespace

void ShowGraph(QPainter& canvas, int w, int h, const TPlotSource& source,
               const TPlotColors& colours) {
  TMLP& net = *source.Net;
  const double inputMax = net.GetInputMax();
  const double outputMax = net.GetOutputMax();
  const double inputMin = net.GetInputMin();
  const double halfW = w / 2.0;
  const double halfH = h / 2.0;
  auto sx = [&](double x) { return x * halfW / inputMax + halfW; };
  auto sy = [&](double y) { return halfH - y * halfH / outputMax; };

  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(PlotPen(colours.Train));
  for (const TSample& s : *source.TrainSet) Cross(canvas, sx(s.X), sy(s.Y));
  canvas.setPen(PlotPen(colours.Test));
  for (const TSample& s : *source.TestSet) Cross(canvas, sx(s.X), sy(s.Y));

  // Without a training set there is no curve; an area without width has no
  // step to walk by.
  if (source.TrainSet->empty() || w <= 0) return;
  const double step = (inputMax - inputMin) / w;
  if (!(step > 0) || !std::isfinite(step)) return;

  // One walk from InputMin to InputMax, a pixel column per step (x advanced
  // by repeated addition), gives every curve its points: one forward pass
  // per x serves the output and each hidden neuron's contribution alike.
  const int hidden = source.ShowHidden ? net.GetHiddenCount() : 0;
  std::vector<std::optional<QPoint>> output;
  std::vector<std::vector<std::optional<QPoint>>> neurons(static_cast<size_t>(std::max(hidden, 0)));
  output.reserve(static_cast<size_t>(w) + 2);
  for (auto& n : neurons) n.reserve(static_cast<size_t>(w) + 2);
  for (double x = inputMin; x <= inputMax; x += step) {
    const double px = sx(x);
    try {
      net.SetInput(x);
      net.Evaluate();
      output.push_back(PixelOf(px, sy(net.GetOutput())));
      for (int j = 0; j < hidden; ++j) {
        neurons[static_cast<size_t>(j)].push_back(PixelOf(px, sy(net.GetHiddenOutput(j))));
      }
    } catch (const std::exception&) {
      output.push_back(std::nullopt);
      for (auto& n : neurons) n.resize(output.size());
    }
  }

  canvas.setPen(PlotPen(colours.Output));
  DrawCurve(canvas, output);
  for (const auto& curve : neurons) {
    canvas.setPen(PlotPen(colours.Hidden, Qt::DashDotLine));
    DrawCurve(canvas, curve);
    canvas.setPen(PlotPen(colours.Hidden, Qt::SolidLine));
  }
}

}  // namespace sorvani
