// The data-set window "Conjuntos de Treinamento e de Teste": reads a
// training file and a test file into two grids (the test file may be found
// from the training file's name), and on OK makes the grids the sets of the
// workbench and resets the network.
#pragma once

#include <QString>

#include "workbench/ui/controls.h"
#include "workbench/ui/dialogs.h"

class QLabel;

namespace sorvani {

class TSorvani;

class TFileForm : public TForm {
  Q_OBJECT
 public:
  explicit TFileForm(TSorvani& app, QWidget* parent);

  QLabel* Label1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TButton* TrainButton = nullptr;
  QLabel* Label2 = nullptr;
  TStringGrid* StringGrid2 = nullptr;
  TButton* TestButton = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
  TWrapCheckBox* AutoCheckBox = nullptr;
  TOpenDialog OpenDialog1;
  TOpenDialog OpenDialog2;

  void FormActivate();
  void TrainButtonClick();
  void TestButtonClick();
  void OKButtonClick();
  void CancelButtonClick();
  // Read a data-set file into the training grid (emptying the test grid)
  // or into the test grid. A file that cannot be read leaves both grids as
  // they were and fails with the reader's message.
  void PerformTrainOpen(const QString& fileName);
  void PerformTestOpen(const QString& fileName);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TSorvani& app_;
};

}  // namespace sorvani
