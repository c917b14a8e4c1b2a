/*
 * Shows the network's weights as a table of text. The grid keeps what the last FillFrom put there,
 * so weights changed afterwards appear only after another call.
 */
#include "workbench/ui/synapsis_view.h"

#include "workbench/ui/sorvani_app.h"

namespace sorvani {

TViewSynapsisForm::TViewSynapsisForm(TSorvani& app, QWidget* parent) : TForm(parent), app_(app) {
  setWindowTitle("Valores das Sinapses");
  SetOuterGeometry(this, 406, 138, 439, 462);

  SynapsisOKButton = new TButton("OK", this);
  SynapsisOKButton->setGeometry(144, 344, 113, 41);
  SynapsisGrid = new TStringGrid(5, 1, 1, 2, this);
  SynapsisGrid->setGeometry(24, 40, 385, 281);
  SynapsisGrid->SetDefaultColWidth(72);
  setTabOrder(SynapsisOKButton, SynapsisGrid);

  connect(SynapsisOKButton, &QPushButton::clicked, this,
          [this] { app_.Run([this] { SynapsisOKButtonClick(); }); });
}

void TViewSynapsisForm::FillFrom(const TMLP& net) {
  // The adapter holds just a reference to the grid and lives for this call; what the network
  // writes to it lands in SynapsisGrid.
  TGridCells cells(*SynapsisGrid);
  net.FillSynapsisGrid(cells, LocaleDecimalSeparator());
}

void TViewSynapsisForm::SynapsisOKButtonClick() { close(); }

}  // namespace sorvani
