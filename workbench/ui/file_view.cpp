/*
 * Loads sample files into two grids and hands their contents to the main form on OK. A chosen file
 * goes through ReadSamples to FillGrid, so the grids hold the pending sets as text; OKButtonClick
 * turns that text back into samples with SamplesOf and stores them in the main form's State. Until
 * then State is unchanged, and Cancel just closes the window. Row 0 of each grid is the heading,
 * so a row count of 1 means an empty set.
 */
#include "workbench/ui/file_view.h"

#include <QFileInfo>
#include <QLabel>
#include <QCheckBox>
#include <QShowEvent>
#include <vector>

#include "workbench/ui/core_api.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/sorvani_app.h"

namespace sorvani {

namespace {

// False for a folder as well as for a name that does not exist.
bool FileExists(const QString& name) { return QFileInfo(name).isFile(); }

// Fills a grid's data rows from a set of samples: row number, x, y.
void FillGrid(TStringGrid& grid, const std::vector<TSample>& samples) {
  // Shrinking to the heading first drops the rows of the previous set before new ones are made.
  // Three samples then give a row count of 4, with sample 0 in row 1.
  grid.SetRowCount(1);
  grid.SetRowCount(static_cast<int>(samples.size()) + 1);
  for (size_t i = 0; i < samples.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid.SetCells(0, r, QString::number(r));
    grid.SetCells(1, r, GeneralText(samples[i].X));
    grid.SetCells(2, r, GeneralText(samples[i].Y));
  }
}

// The reverse of FillGrid, reading columns 1 and 2 and ignoring the row number. The samples take
// the values as the cells spell them. A cell that is no number makes GeneralValue throw, and the
// partly built set is lost with it.
std::vector<TSample> SamplesOf(const TStringGrid& grid) {
  std::vector<TSample> set;
  const int n = grid.RowCount() - 1;
  set.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    TSample s;
    s.X = GeneralValue(grid.Cells(1, i + 1));
    s.Y = GeneralValue(grid.Cells(2, i + 1));
    set.push_back(s);
  }
  return set;
}

}  // namespace

TFileForm::TFileForm(TSorvani& app, QWidget* parent) : TForm(parent), app_(app) {
  setWindowTitle("Conjuntos de Treinamento e de Teste");
  SetOuterGeometry(this, 275, 116, 577, 499);

  Label1 = MakeLabel("Conjunto de Treinamento:", this, 32, 48);
  StringGrid1 = new TStringGrid(3, 1, 0, 1, this);
  StringGrid1->setGeometry(32, 72, 233, 297);
  TrainButton = new TButton("Selecionar conjunto de treinamento", this);
  TrainButton->setGeometry(32, 384, 233, 33);
  Label2 = MakeLabel("Conjunto de Teste:", this, 304, 48);
  StringGrid2 = new TStringGrid(3, 1, 0, 1, this);
  StringGrid2->setGeometry(304, 72, 233, 297);
  TestButton = new TButton("Selecionar conjunto de teste", this);
  TestButton->setGeometry(304, 384, 233, 33);
  OKButton = new TButton("OK", this);
  OKButton->setGeometry(32, 432, 81, 25);
  CancelButton = new TButton("Cancela", this);
  CancelButton->setGeometry(128, 432, 81, 25);
  AutoCheckBox = new TWrapCheckBox("Selecionar conjunto de teste automaticamente", this);
  AutoCheckBox->setGeometry(344, 424, 153, 33);
  AutoCheckBox->SetChecked(true);

  OpenDialog1.Filter = "Arquivos de Treinamento|*.trn";
  OpenDialog1.DefaultExt = "trn";
  OpenDialog2.Filter = "Conjunto de teste|*.tst";
  OpenDialog2.DefaultExt = "tst";

  setTabOrder(StringGrid1, TrainButton);
  setTabOrder(TrainButton, OKButton);
  setTabOrder(OKButton, CancelButton);
  setTabOrder(CancelButton, StringGrid2);
  setTabOrder(StringGrid2, TestButton);
  setTabOrder(TestButton, AutoCheckBox->Box());

  auto wire = [this](TButton* button, void (TFileForm::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { app_.Run([&] { (this->*handler)(); }); });
  };
  wire(TrainButton, &TFileForm::TrainButtonClick);
  wire(TestButton, &TFileForm::TestButtonClick);
  wire(OKButton, &TFileForm::OKButtonClick);
  wire(CancelButton, &TFileForm::CancelButtonClick);
}

void TFileForm::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  if (event->spontaneous()) return;
  FormActivate();
  StringGrid1->setFocus(Qt::OtherFocusReason);
}

// Writes just the headings; the data rows are filled by the main form before it shows this window.
void TFileForm::FormActivate() {
  StringGrid1->SetCells(1, 0, "X");
  StringGrid1->SetCells(2, 0, "Y");
  StringGrid2->SetCells(1, 0, "X");
  StringGrid2->SetCells(2, 0, "Y");
}

void TFileForm::TrainButtonClick() {
  // A name left from the last run would be preselected by the standard dialog.
  OpenDialog1.FileName.clear();
  if (!app_.dialogs.OpenFile(this, OpenDialog1)) return;
  const QString name = OpenDialog1.FileName;
  // The dialog accepts typed names that do not exist; these are ignored without a message.
  if (!FileExists(name)) return;
  PerformTrainOpen(name);
  // Reached only if the training file raised no error. PerformTrainOpen has emptied the test grid
  // by now, so when no matching test file exists the test set stays empty.
  if (AutoCheckBox->Checked()) {
    const QString testName = AutomaticTestName(name);
    if (FileExists(testName)) PerformTestOpen(testName);
  }
}

void TFileForm::TestButtonClick() {
  if (StringGrid1->RowCount() == 1) {
    app_.dialogs.Message(this, "Selecione primeiro um conjunto de treinamento !");
    return;
  }
  OpenDialog2.FileName.clear();
  if (!app_.dialogs.OpenFile(this, OpenDialog2)) return;
  const QString name = OpenDialog2.FileName;
  if (!FileExists(name)) return;
  PerformTestOpen(name);
}

void TFileForm::PerformTrainOpen(const QString& fileName) {
  // The whole file is read before either grid changes: a file that cannot
  // be read leaves both grids as they were.
  const auto samples = ReadSamples(fileName);
  if (!samples) return;  // gone since it was chosen: ignored like a missing file
  // The old test set belonged to the previous training set, so it does not stay beside the new
  // one.
  StringGrid2->SetRowCount(1);
  FillGrid(*StringGrid1, *samples);
}

void TFileForm::PerformTestOpen(const QString& fileName) {
  const auto samples = ReadSamples(fileName);
  if (!samples) return;
  FillGrid(*StringGrid2, *samples);
}

void TFileForm::OKButtonClick() {
  // Both grids are converted before State is touched. If a cell in either is malformed, the
  // exception leaves both stored sets as they were and the window open.
  std::vector<TSample> train = SamplesOf(*StringGrid1);
  std::vector<TSample> test = SamplesOf(*StringGrid2);
  TMainForm& main = *app_.MainForm;
  main.State.TrainSet = std::move(train);
  main.State.TestSet = std::move(test);
  close();
  // The reset and the repaint follow the assignment, so that the plot is drawn from the new sets.
  main.WindowReset();
  main.Repaint();
}

void TFileForm::CancelButtonClick() { close(); }

}  // namespace sorvani
