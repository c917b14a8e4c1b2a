// The main window's plot: the samples as small crosses on a black ground,
// the network's output as a curve across the whole width and, on request,
// each hidden neuron's contribution as a dash-dot curve. The data square
// [InputMin, InputMax] x [-OutputMax, OutputMax] fills the area, with the
// data origin at its centre and y growing upwards.
#pragma once

#include <QColor>
#include <QPainter>
#include <optional>
#include <vector>

#include "workbench/ui/core_api.h"

namespace sorvani {

// What a plot shows and how large the area is.
struct TPlotSource {
  TMLP* Net = nullptr;
  const std::vector<TSample>* TrainSet = nullptr;
  const std::vector<TSample>* TestSet = nullptr;
  bool ShowHidden = false;
};

struct TPlotColors {
  QColor Train, Test, Output, Hidden;
};

// clLime, clFuchsia, clWhite, clYellow.
TPlotColors DefaultPlotColors();

// Fills the rectangle from (0, 0) to (w, h).
void CanvasClear(QPainter& canvas, int w, int h, const QColor& colour);

// Draws the crosses and curves. Never fails: a point whose pixel cannot be
// computed (a value that overflows, a coordinate beyond 32 bits) is left
// out, and a curve is broken there; an area of width 0 gets no curves.
void ShowGraph(QPainter& canvas, int w, int h, const TPlotSource& source,
               const TPlotColors& colours);

// One cross centred at the pixel (sx, sy) with the painter's pen: arms of
// 6 pixels to the left and up and 5 to the right and down. Nothing is drawn
// when the pixel cannot be computed.
void Cross(QPainter& canvas, double sx, double sy);

// The pixel of a plane point, each coordinate cut toward zero; nothing when
// either is not a number of the 32-bit range.
std::optional<QPoint> PixelOf(double sx, double sy);

// The pen used for every line of the plot: one pixel wide, without the end
// pixel of a line.
QPen PlotPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine);

}  // namespace sorvani
