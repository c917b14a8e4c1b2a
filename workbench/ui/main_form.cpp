#include "workbench/ui/main_form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>

#include "workbench/ui/about.h"
#include "workbench/ui/controls.h"
#include "workbench/ui/error_view.h"
#include "workbench/ui/file_view.h"
#include "workbench/ui/parameters_view.h"
#include "workbench/ui/sorvani_app.h"
#include "workbench/ui/synapsis_view.h"

namespace sorvani {

// ---------------------------------------------------------------- TPlotArea

TPlotArea::TPlotArea(TMainForm& form) : QWidget(&form), form_(form) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setAutoFillBackground(false);
}

void TPlotArea::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  form_.FormPaint(canvas, width(), height());
}

void TPlotArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();  // the whole plot depends on the size
}

// ---------------------------------------------------------------- TMainForm

TMainForm::TMainForm(TSorvani& app) : QMainWindow(nullptr), app_(app) {
  setWindowTitle("Redes Neurais V1.1");
  setFont(FormFont());
  SetOuterGeometry(this, 295, 225, 696, 480);

  QMenuBar* bar = menuBar();
  Ver1 = bar->addMenu("&Ver");
  NeuroniosOcultos1 = Ver1->addAction("Neurônios Ocultos");
  NeuroniosOcultos1->setCheckable(true);
  NeuroniosOcultos1->setChecked(false);
  GraficodoErro1 = Ver1->addAction("Gráfico do Erro");
  Conjuntos1 = bar->addAction("&Conjuntos");
  Parametros1 = bar->addAction("&Parâmetros");
  Treinar1 = bar->addAction("&Treinar");
  Sinapses1 = bar->addAction("&Sinapses");
  Sobre1 = bar->addAction("S&obre");
  Sair1 = bar->addAction("Sai&r");

  auto wire = [this](QAction* action, void (TMainForm::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { app_.Run([&] { (this->*handler)(); }); });
  };
  wire(NeuroniosOcultos1, &TMainForm::NeuroniosOcultos1Click);
  wire(GraficodoErro1, &TMainForm::GraficodoErro1Click);
  wire(Conjuntos1, &TMainForm::Conjuntos1Click);
  wire(Parametros1, &TMainForm::Parametros1Click);
  wire(Treinar1, &TMainForm::Treinar1Click);
  wire(Sinapses1, &TMainForm::Sinapses1Click);
  wire(Sobre1, &TMainForm::Sobre1Click);
  wire(Sair1, &TMainForm::Sair1Click);

  PlotArea = new TPlotArea(*this);
  setCentralWidget(PlotArea);

  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  // The network exists from the window's creation on; the start-up reset
  // gives it its first weights.
  State.StartupReset();
  UpdateMenu();
}

void TMainForm::UpdateMenu() {
  Treinar1->setEnabled(!State.Trained);
  GraficodoErro1->setEnabled(State.Trained);
}

void TMainForm::NetReset() {
  State.StartupReset();
  UpdateMenu();
}

void TMainForm::WindowReset() {
  State.WindowReset();
  UpdateMenu();
}

void TMainForm::NeuroniosOcultos1Click() {
  State.ShowHidden = !State.ShowHidden;
  NeuroniosOcultos1->setChecked(State.ShowHidden);
  Repaint();
}

void TMainForm::GraficodoErro1Click() { app_.dialogs.ShowModal(app_.ErrorForm.get()); }

void TMainForm::Conjuntos1Click() {
  TFileForm& f = *app_.FileForm;
  f.StringGrid1->SetRowCount(static_cast<int>(State.TrainSet.size()) + 1);
  f.StringGrid2->SetRowCount(static_cast<int>(State.TestSet.size()) + 1);
  // The row numbers are written too: rows that the grid dropped since it
  // last held these sets (a shorter file read, then Cancel) come back empty.
  auto fill = [](TStringGrid& grid, const std::vector<TSample>& set) {
    for (size_t r = 1; r <= set.size(); ++r) {
      grid.SetCells(0, static_cast<int>(r), QString::number(r));
      grid.SetCells(1, static_cast<int>(r), GeneralText(set[r - 1].X));
      grid.SetCells(2, static_cast<int>(r), GeneralText(set[r - 1].Y));
    }
  };
  fill(*f.StringGrid1, State.TrainSet);
  fill(*f.StringGrid2, State.TestSet);
  app_.dialogs.ShowModal(&f);
}

void TMainForm::Parametros1Click() {
  app_.dialogs.ShowModal(app_.ParametersForm.get());
  Repaint();
}

void TMainForm::Treinar1Click() {
  // Without a training set, or once trained, the command does nothing. The
  // run goes to its end without processing window messages.
  switch (State.Train()) {
    case TrainOutcome::Skipped:
      return;
    case TrainOutcome::Trained:
      UpdateMenu();
      Repaint();
      return;
    case TrainOutcome::Overflow:
      // The run stopped in the middle and the network has been reset, so
      // that the next run starts from fresh weights.
      app_.ShowException(QString::fromStdString(FloatingPointOverflow().what()));
      UpdateMenu();
      Repaint();
      return;
  }
}

void TMainForm::Sinapses1Click() {
  TViewSynapsisForm& f = *app_.ViewSynapsisForm;
  f.FillFrom(State.Net);
  app_.dialogs.ShowModal(&f);
}

void TMainForm::Sobre1Click() { app_.dialogs.ShowModal(app_.AboutBox.get()); }

void TMainForm::Sair1Click() { close(); }

void TMainForm::FormPaint(QPainter& canvas, int w, int h) {
  CanvasClear(canvas, w, h, Qt::black);
  TPlotSource source;
  source.Net = &State.Net;
  source.TrainSet = &State.TrainSet;
  source.TestSet = &State.TestSet;
  source.ShowHidden = State.ShowHidden;
  ShowGraph(canvas, w, h, source, DefaultPlotColors());
}

void TMainForm::Repaint() {
  if (PlotArea != nullptr) PlotArea->update();
}

}  // namespace sorvani
