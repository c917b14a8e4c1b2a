// The main window "Redes Neurais V1.1": home of the workbench's state (the
// network, the two sets, the two error curves and the two flags), its main
// menu with every command, the training command, and the plot on its black
// client area.
#pragma once

#include <QMainWindow>
#include <QWidget>

#include "workbench/ui/core_api.h"
#include "workbench/ui/plot.h"

class QAction;
class QMenu;

namespace sorvani {

class TSorvani;
class TMainForm;

// The black client area on which the plot is drawn.
class TPlotArea : public QWidget {
  Q_OBJECT
 public:
  explicit TPlotArea(TMainForm& form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TMainForm& form_;
};

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(TSorvani& app);
  ~TMainForm() override;

  // The workbench's state: Net, TrainSet, TestSet, TrainError, TestError,
  // ShowHidden, Trained.
  SorvaniState State;

  // Main menu.
  QMenu* Ver1 = nullptr;
  QAction* NeuroniosOcultos1 = nullptr;
  QAction* GraficodoErro1 = nullptr;
  QAction* Conjuntos1 = nullptr;
  QAction* Parametros1 = nullptr;
  QAction* Treinar1 = nullptr;
  QAction* Sinapses1 = nullptr;
  QAction* Sobre1 = nullptr;
  QAction* Sair1 = nullptr;
  TPlotArea* PlotArea = nullptr;

  void FormCreate();
  // The start-up reset.
  void NetReset();
  // The reset after new sets or new parameters: new weights, not trained,
  // curves empty; the sets and ShowHidden stay.
  void WindowReset();

  void NeuroniosOcultos1Click();
  void GraficodoErro1Click();
  void Conjuntos1Click();
  void Parametros1Click();
  void Treinar1Click();
  void Sinapses1Click();
  void Sobre1Click();
  void Sair1Click();

  // Paints the plot of the current state into an area of w x h pixels.
  void FormPaint(QPainter& canvas, int w, int h);
  // Repaints the client area.
  void Repaint();

 private:
  // "&Treinar" enabled while not trained, "Gráfico do Erro" while trained.
  void UpdateMenu();
  TSorvani& app_;
};

}  // namespace sorvani
