// The parameter window "Parâmetros": the four training parameters of the
// network as whole numbers; OK stores them and resets the network.
#pragma once

#include "workbench/ui/controls.h"

class QLabel;

namespace sorvani {

class TSorvani;

class TParametersForm : public TForm {
  Q_OBJECT
 public:
  explicit TParametersForm(TSorvani& app, QWidget* parent);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  TSpinEdit* EpochSpinEdit = nullptr;
  TSpinEdit* HiddenSpinEdit = nullptr;
  TSpinEdit* LearningSpinEdit = nullptr;
  TSpinEdit* ModSpinEdit = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;

  void FormActivate();
  void OKButtonClick();
  void CancelButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TSorvani& app_;
};

}  // namespace sorvani
