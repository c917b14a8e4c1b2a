// The synapse window "Valores das Sinapses": the table of all weights of the
// network as they were when the window was opened.
#pragma once

#include "workbench/ui/controls.h"
#include "workbench/ui/core_api.h"

namespace sorvani {

class TSorvani;

class TViewSynapsisForm : public TForm {
  Q_OBJECT
 public:
  explicit TViewSynapsisForm(TSorvani& app, QWidget* parent);

  TStringGrid* SynapsisGrid = nullptr;
  TButton* SynapsisOKButton = nullptr;

  // Net.FillSynapsisGrid into SynapsisGrid.
  void FillFrom(const TMLP& net);
  void SynapsisOKButtonClick();

 private:
  TSorvani& app_;
};

// A string grid seen as the core's table of text cells.
class TGridCells : public TextCellTable {
 public:
  explicit TGridCells(TStringGrid& grid) : grid_(grid) {}
  void SetRowCount(int rows) override { grid_.SetRowCount(rows); }
  void SetCell(int col, int row, const std::string& text) override {
    grid_.SetCells(col, row, QString::fromStdString(text));
  }

 private:
  TStringGrid& grid_;
};

}  // namespace sorvani
