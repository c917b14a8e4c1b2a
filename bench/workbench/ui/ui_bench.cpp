// Repainting the plot at 700 x 450 with 100 hidden neurons and their curves
// into an image, and filling the error chart with 2 x 100000 points. Runs
// under Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <memory>
#include <vector>

#include "workbench/ui/dialogs.h"
#include "workbench/ui/error_view.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/sorvani_app.h"

namespace {

// The stubs return at once, so no benchmark can stall in a modal dialog with nobody there to close
// it.
sorvani::Dialogs Silent() {
  sorvani::Dialogs d;
  d.OpenFile = [](QWidget*, sorvani::TOpenDialog&) { return false; };
  d.ShowModal = [](QDialog*) {};
  d.Message = [](QWidget*, const QString&) {};
  d.ErrorBox = [](const QString&) {};
  return d;
}

void BM_PlotRepaintWithHiddenCurves(benchmark::State& state) {
  sorvani::TSorvani app(Silent());
  sorvani::SorvaniState& s = app.MainForm->State;
  s.Net.SetHiddenCount(static_cast<int32_t>(state.range(0)));
  s.Net.SetInitRange100(100);
  s.Net.Init();
  // Gives 41 samples of y = x * x, with x from -1 to 1 in steps of 0.05; i = 5 gives (0.25,
  // 0.0625).
  for (int i = -20; i <= 20; ++i) s.TrainSet.push_back({i / 20.0, (i / 20.0) * (i / 20.0)});
  s.TestSet = {{-0.5, 0.2}, {0.5, 0.2}};
  s.ShowHidden = true;
  QImage image(700, 450, QImage::Format_RGB32);
  for (auto _ : state) {
    // The painter is made and ended in each pass, so painting on the image is finished before its
    // pixels are read.
    QPainter canvas(&image);
    app.MainForm->FormPaint(canvas, 700, 450);
    canvas.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  // Counts 701 points for each hidden curve and one more curve: with 100 hidden neurons, 701 * 101
  // = 70801 items per pass.
  state.SetItemsProcessed(state.iterations() * 701 * (state.range(0) + 1));  // curve points
}
BENCHMARK(BM_PlotRepaintWithHiddenCurves)->Arg(3)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ErrorChartFill(benchmark::State& state) {
  sorvani::TSorvani app(Silent());
  sorvani::SorvaniState& s = app.MainForm->State;
  const int n = static_cast<int>(state.range(0));
  s.TrainError.resize(static_cast<size_t>(n));
  s.TestError.resize(static_cast<size_t>(n));
  // Falling curves, filled outside the timed loop: k = 0 gives 1.0 and 1.5, k = 99999 gives
  // 0.00001 and 0.000015.
  for (int k = 0; k < n; ++k) {
    s.TrainError[static_cast<size_t>(k)] = 1.0 / (k + 1);
    s.TestError[static_cast<size_t>(k)] = 1.5 / (k + 1);
  }
  sorvani::TErrorForm& form = *app.ErrorForm;
  for (auto _ : state) {
    form.FormActivate();  // clears and refills both series and the labels
    benchmark::DoNotOptimize(form.Series1->Series()->count());
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_ErrorChartFill)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ErrorChartFillAndDraw(benchmark::State& state) {
  sorvani::TSorvani app(Silent());
  sorvani::SorvaniState& s = app.MainForm->State;
  const int n = static_cast<int>(state.range(0));
  for (int k = 0; k < n; ++k) {
    s.TrainError.push_back(1.0 / (k + 1));
    s.TestError.push_back(1.5 / (k + 1));
  }
  sorvani::TErrorForm& form = *app.ErrorForm;
  // Showing the form and handling its pending events before the loop keeps that one-time work out
  // of the timing.
  form.show();
  QApplication::processEvents();
  for (auto _ : state) {
    form.FormActivate();
    // Grabbing renders the form, so each pass times the refill, the drawing and the conversion to
    // an image.
    QImage picture = form.grab().toImage();
    benchmark::DoNotOptimize(picture.constBits());
  }
  form.hide();
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_ErrorChartFillAndDraw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Takes the flags it knows out of argv; whatever is left over ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
