/*
 * Lets the user edit four training parameters of the network as whole numbers. Each show that the
 * program itself causes reloads the fields from the main window's network, so values left behind
 * by Cancel are gone at the next opening. OK writes the fields to that network and then has the
 * main window reset. Both buttons go through the application's Run, so an exception in a handler
 * ends in the error box.
 */
#include "workbench/ui/parameters_view.h"

#include <QLabel>
#include <QShowEvent>

#include "workbench/ui/main_form.h"
#include "workbench/ui/sorvani_app.h"

namespace sorvani {

namespace {

// A label whose right edge stands at x = 204, its text's top at top.
QLabel* RightLabel(const QString& caption, QWidget* parent, int top) {
  auto* label = new QLabel(caption, parent);
  label->adjustSize();
  // The width fits the text only after adjustSize, so the move comes last. A label 150 pixels wide
  // starts at x = 54 and ends 4 pixels before the fields at x = 208.
  label->move(204 - label->width(), top);
  return label;
}

}  // namespace

TParametersForm::TParametersForm(TSorvani& app, QWidget* parent) : TForm(parent), app_(app) {
  setWindowTitle("Parâmetros");
  SetOuterGeometry(this, 329, 120, 355, 293);

  Label1 = RightLabel("No. de Épocas de Treinamento:", this, 56);
  EpochSpinEdit = new TSpinEdit(1, 1000000, this);
  EpochSpinEdit->setGeometry(208, 48, 81, 22);
  Label2 = RightLabel("No. de Neurônios Ocultos:", this, 96);
  HiddenSpinEdit = new TSpinEdit(1, 100, this);
  HiddenSpinEdit->setGeometry(208, 88, 81, 22);
  Label3 = RightLabel("Taxa de Aprendizagem (2*Alfa*1000):", this, 136);
  LearningSpinEdit = new TSpinEdit(0, 1000, this);
  LearningSpinEdit->setGeometry(208, 128, 81, 22);
  Label4 = RightLabel("Valor Máximo Inicial das Sinapses (*100):", this, 176);
  ModSpinEdit = new TSpinEdit(0, 100, this);
  ModSpinEdit->setGeometry(208, 168, 81, 22);

  OKButton = new TButton("OK", this);
  OKButton->setGeometry(56, 216, 97, 33);
  CancelButton = new TButton("Cancel", this);
  CancelButton->setGeometry(192, 216, 97, 33);

  setTabOrder(OKButton, CancelButton);
  setTabOrder(CancelButton, EpochSpinEdit);
  setTabOrder(EpochSpinEdit, HiddenSpinEdit);
  setTabOrder(HiddenSpinEdit, LearningSpinEdit);
  setTabOrder(LearningSpinEdit, ModSpinEdit);

  connect(OKButton, &QPushButton::clicked, this, [this] { app_.Run([this] { OKButtonClick(); }); });
  connect(CancelButton, &QPushButton::clicked, this,
          [this] { app_.Run([this] { CancelButtonClick(); }); });
}

void TParametersForm::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored. Reloading then would overwrite what the user has typed but not yet confirmed.
  if (event->spontaneous()) return;
  FormActivate();
  OKButton->setFocus(Qt::OtherFocusReason);
}

void TParametersForm::FormActivate() {
  const TMLP& net = app_.MainForm->State.Net;
  EpochSpinEdit->SetValue(net.GetEpochs());
  HiddenSpinEdit->SetValue(net.GetHiddenCount());
  LearningSpinEdit->SetValue(net.GetLearningRate1000());
  ModSpinEdit->SetValue(net.GetInitRange100());
}

void TParametersForm::OKButtonClick() {
  TMainForm& main = *app_.MainForm;
  // Each field's text is brought into the field's range, so that a number
  // typed out of range and never left never reaches the network.
  auto value = [](const TSpinEdit* field) { return field->CheckValue(field->Value()); };
  main.State.Net.SetEpochs(value(EpochSpinEdit));
  main.State.Net.SetHiddenCount(value(HiddenSpinEdit));
  main.State.Net.SetLearningRate1000(value(LearningSpinEdit));
  main.State.Net.SetInitRange100(value(ModSpinEdit));
  // Comes after the four setters, so that the new weights are made under the new parameters. If a
  // setter throws, neither the reset nor the close is reached and the window stays open.
  main.WindowReset();
  close();
}

void TParametersForm::CancelButtonClick() { close(); }

}  // namespace sorvani
