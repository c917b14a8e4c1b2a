// The windows of Sorvani driven as a user would: menus, the data-set
// window with its files, the parameter window, training, the weight table
// and the error chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QValueAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <cmath>

#include "tests/workbench/ui/harness.h"
#include "workbench/ui/about.h"
#include "workbench/ui/error_view.h"
#include "workbench/ui/file_view.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/parameters_view.h"
#include "workbench/ui/synapsis_view.h"

namespace sorvani::test {
namespace {

// A small function to fit: y = x / 2 at a few points, and a test set.
const char* kTrain = "-1 -0.5\n-0.5 -0.25\n0 0\n0.5 0.25\n1 0.5\n";
const char* kTest = "-0.75 -0.375\n0.25 0.125\n";

std::vector<QString> MenuBarCaptions(QMainWindow& w) {
  std::vector<QString> out;
  for (QAction* a : w.menuBar()->actions()) out.push_back(a->text());
  return out;
}

TEST(UiMainWindow, StartsWithItsMenuAndAnUntrainedNetwork) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  EXPECT_EQ(m.windowTitle(), "Redes Neurais V1.1");
  EXPECT_EQ(MenuBarCaptions(m),
            (std::vector<QString>{"&Ver", "&Conjuntos", "&Parâmetros", "&Treinar", "&Sinapses",
                                  "S&obre", "Sai&r"}));
  ASSERT_EQ(m.Ver1->actions().size(), 2);
  EXPECT_EQ(m.Ver1->actions()[0]->text(), "Neurônios Ocultos");
  EXPECT_EQ(m.Ver1->actions()[1]->text(), "Gráfico do Erro");
  EXPECT_TRUE(m.NeuroniosOcultos1->isCheckable());
  EXPECT_FALSE(m.NeuroniosOcultos1->isChecked());
  EXPECT_TRUE(m.Treinar1->isEnabled());
  EXPECT_FALSE(m.GraficodoErro1->isEnabled());
  EXPECT_TRUE(m.State.TrainSet.empty());
  EXPECT_FALSE(m.State.Trained);
  EXPECT_EQ(m.State.Net.GetHiddenCount(), 3);

  // "&Treinar" without a training set does nothing and shows nothing.
  m.Treinar1->trigger();
  EXPECT_FALSE(m.State.Trained);
  EXPECT_FALSE(m.GraficodoErro1->isEnabled());
  EXPECT_TRUE(m.State.TrainError.empty());
  EXPECT_TRUE(h.errors.empty());
  EXPECT_TRUE(h.modalsShown.empty());
}

TEST(UiMainWindow, WeightTableRightAfterStartShowsTheStartUpNetwork) {
  Harness h;
  h.App().MainForm->Sinapses1->trigger();
  ASSERT_EQ(h.modalsShown, std::vector<QString>{"Valores das Sinapses"});
  const TStringGrid& g = *h.App().ViewSynapsisForm->SynapsisGrid;
  ASSERT_EQ(g.RowCount(), 4);
  const std::vector<std::vector<QString>> expected = {
      {"Neurônio", "Entrada", "Saída", "Bias", "Bias de Saída"},
      {"1", "-0.2", "-0.1876", "0.1444", "-0.03"},
      {"2", "-0.1192", "-0.0912", "0.0684", ""},
      {"3", "-0.0728", "-0.1356", "-0.0512", ""},
  };
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(g.Cells(c, r), expected[r][c]) << "cell " << c << "," << r;
    }
  }
  // The header row is the grid's fixed row.
  EXPECT_EQ(g.horizontalHeaderItem(4)->text(), "Bias de Saída");
}

TEST(UiMainWindow, WeightTablesOfOneAndOfAHundredNeurons) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  const TStringGrid& g = *h.App().ViewSynapsisForm->SynapsisGrid;
  h.SetParameters(10, 1, 100, 20);
  m.Sinapses1->trigger();
  ASSERT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cells(0, 1), "1");
  EXPECT_NE(g.Cells(4, 1), "");  // "Bias de Saída" beside the single neuron
  h.SetParameters(10, 100, 100, 20);
  h.OnModal([&](QDialog*) {
    EXPECT_EQ(g.RowCount(), 101);
    EXPECT_EQ(g.Cells(0, 100), "100");
    EXPECT_GT(g.verticalScrollBar()->maximum(), 0);  // the table scrolls
  });
  m.Sinapses1->trigger();
}

TEST(UiMainWindow, TheParameterWindowOpensOnTheValuesInForce) {
  Harness h;
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    EXPECT_EQ(f->EpochSpinEdit->Text(), "100000");
    EXPECT_EQ(f->HiddenSpinEdit->Text(), "3");
    EXPECT_EQ(f->LearningSpinEdit->Text(), "100");
    EXPECT_EQ(f->ModSpinEdit->Text(), "20");
    EXPECT_EQ(QApplication::focusWidget(), f->OKButton);
  });
  h.App().MainForm->Parametros1->trigger();
  EXPECT_EQ(h.modalsShown, std::vector<QString>{"Parâmetros"});
  EXPECT_EQ(h.unusedScripts(), 0);
}

TEST(UiWorkbench, LoadTrainOpenTheTableAndTheChart) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.WriteFile("dados.tst", kTest);
  const QString train = h.WriteFile("dados.trn", kTrain);

  // The data-set window: the training file and, automatically, its test file.
  h.AnswerOpen(train);
  h.OnModal([&](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    EXPECT_EQ(QApplication::focusWidget(), f->StringGrid1);
    EXPECT_TRUE(f->AutoCheckBox->Checked());
    f->TrainButton->click();
    ASSERT_EQ(h.openDialogs.size(), 1u);
    EXPECT_EQ(h.openDialogs[0].Filter, "Arquivos de Treinamento|*.trn");
    EXPECT_EQ(h.openDialogs[0].DefaultExt, "trn");
    EXPECT_EQ(h.openDialogs[0].FileName, "");
    EXPECT_EQ(f->StringGrid1->RowCount(), 6);
    EXPECT_EQ(f->StringGrid2->RowCount(), 3);
    EXPECT_EQ(f->StringGrid1->Cells(1, 0), "X");
    EXPECT_EQ(f->StringGrid1->Cells(2, 0), "Y");
    EXPECT_EQ(f->StringGrid1->Cells(0, 2), "2");
    EXPECT_EQ(f->StringGrid1->Cells(1, 2), "-0.5");
    EXPECT_EQ(f->StringGrid1->Cells(2, 2), "-0.25");
    EXPECT_EQ(f->StringGrid2->Cells(1, 1), "-0.75");
    EXPECT_EQ(f->StringGrid2->Cells(2, 2), "0.125");
    f->OKButton->click();
    EXPECT_FALSE(f->isVisible());
  });
  m.Conjuntos1->trigger();
  ASSERT_EQ(m.State.TrainSet.size(), 5u);
  ASSERT_EQ(m.State.TestSet.size(), 2u);
  EXPECT_EQ(m.State.TrainSet[4].X, 1.0);
  EXPECT_EQ(m.State.TestSet[0].Y, -0.375);

  // Few steps keep it fast: 15 steps give one entry per curve.
  h.SetParameters(15, 4, 250, 30);
  EXPECT_EQ(m.State.Net.GetEpochs(), 15);
  EXPECT_EQ(m.State.Net.GetHiddenCount(), 4);
  EXPECT_DOUBLE_EQ(m.State.Net.GetLearningRate(), 0.25);
  EXPECT_TRUE(m.Treinar1->isEnabled());

  m.Treinar1->trigger();
  EXPECT_TRUE(h.errors.empty());
  EXPECT_TRUE(m.State.Trained);
  EXPECT_FALSE(m.Treinar1->isEnabled());
  EXPECT_TRUE(m.GraficodoErro1->isEnabled());
  EXPECT_EQ(m.State.TrainError.size(), 1u);
  EXPECT_EQ(m.State.TestError.size(), 1u);

  // The weight table follows the network: 4 neurons, 5 rows.
  m.Sinapses1->trigger();
  const TStringGrid& g = *h.App().ViewSynapsisForm->SynapsisGrid;
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.Cells(0, 4), "4");
  EXPECT_EQ(g.Cells(1, 1).toStdString(),
            WeightCellText(m.State.Net.GetNeurons()[0].InputWeight, '.'));

  // The error chart, twice: the same curves, not doubled ones.
  for (int round = 0; round < 2; ++round) {
    h.OnModal([&](QDialog* w) {
      auto* f = static_cast<TErrorForm*>(w);
      EXPECT_EQ(QApplication::focusWidget(), f->ErrorTestCheckBox);
      EXPECT_EQ(f->Series1->Count(), 1);
      EXPECT_EQ(f->Series2->Count(), 1);
      EXPECT_EQ(f->MaxErrorTrainLabel->text().toStdString(),
                ErrorLabelText(m.State.TrainError[0], '.'));
      EXPECT_EQ(f->MinErrorTestLabel->text().toStdString(),
                ErrorLabelText(m.State.TestError[0], '.'));
    });
    m.GraficodoErro1->trigger();
  }
  EXPECT_EQ(h.modalsShown.back(), "Gráfico do Erro de Treinamento e Teste");

  // After training, "&Treinar" stays disabled until a reset.
  m.Treinar1->trigger();
  EXPECT_EQ(m.State.TrainError.size(), 1u);
  h.SetParameters(15, 4, 250, 30);
  EXPECT_FALSE(m.State.Trained);
  EXPECT_TRUE(m.Treinar1->isEnabled());
  EXPECT_FALSE(m.GraficodoErro1->isEnabled());
  EXPECT_TRUE(m.State.TrainError.empty());
  EXPECT_EQ(m.State.TrainSet.size(), 5u);  // the sets stay
}

TEST(UiWorkbench, TheMainWindowsResetsKeepTheHiddenCurvesChoice) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  const QString train = h.WriteFile("a.trn", kTrain);
  m.NeuroniosOcultos1->trigger();
  EXPECT_TRUE(m.State.ShowHidden);
  EXPECT_TRUE(m.NeuroniosOcultos1->isChecked());
  h.LoadSets(train);
  h.SetParameters(9, 2, 100, 20);
  EXPECT_TRUE(m.State.ShowHidden);
  EXPECT_TRUE(m.NeuroniosOcultos1->isChecked());
  // 9 steps store no entry, yet the chart is open to the user.
  m.Treinar1->trigger();
  EXPECT_TRUE(m.State.TrainError.empty());
  EXPECT_TRUE(m.GraficodoErro1->isEnabled());
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TErrorForm*>(w);
    EXPECT_EQ(f->Series1->Count(), 0);
    EXPECT_EQ(f->MaxErrorTrainLabel->text(), "");
    EXPECT_EQ(f->MinErrorTestLabel->text(), "");
  });
  m.GraficodoErro1->trigger();
  m.NeuroniosOcultos1->trigger();
  EXPECT_FALSE(m.State.ShowHidden);
  EXPECT_FALSE(m.NeuroniosOcultos1->isChecked());
}

// ------------------------------------------------------------------ data sets

TEST(UiDataSetWindow, ReopeningShowsTheSetsInForce) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("b.trn", kTrain));
  ASSERT_EQ(m.State.TrainSet.size(), 5u);
  // No automatic test file exists: the test set is empty.
  EXPECT_TRUE(m.State.TestSet.empty());
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    EXPECT_EQ(f->StringGrid1->RowCount(), 6);
    EXPECT_EQ(f->StringGrid1->Cells(1, 5), "1");
    EXPECT_EQ(f->StringGrid1->Cells(2, 5), "0.5");
    EXPECT_EQ(f->StringGrid1->Cells(1, 0), "X");
    EXPECT_EQ(f->StringGrid2->RowCount(), 1);
    f->CancelButton->click();
  });
  m.Conjuntos1->trigger();
  EXPECT_EQ(m.State.TrainSet.size(), 5u);
}

TEST(UiDataSetWindow, ReopeningAfterCancelNumbersEveryRowOfTheSetsInForce) {
  // Five samples in force; then a file of three is read and the window
  // cancelled. Reopened, the window shows the five samples again, each data
  // row with its number in the first column.
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("five.trn", kTrain));
  ASSERT_EQ(m.State.TrainSet.size(), 5u);
  h.AnswerOpen(h.WriteFile("three.trn", "0.1 0.2\n0.3 0.4\n0.5 0.6\n"));
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    f->TrainButton->click();
    ASSERT_EQ(f->StringGrid1->RowCount(), 4);
    f->CancelButton->click();
  });
  m.Conjuntos1->trigger();
  ASSERT_EQ(m.State.TrainSet.size(), 5u);
  m.State.TestSet = {{0.25, 0.5}, {0.75, 1}};
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    ASSERT_EQ(f->StringGrid1->RowCount(), 6);
    for (int r = 1; r <= 5; ++r) {
      EXPECT_EQ(f->StringGrid1->Cells(0, r), QString::number(r)) << "row " << r;
      const QTableWidgetItem* shown = f->StringGrid1->item(r, 0);  // what the user sees
      ASSERT_NE(shown, nullptr) << "row " << r;
      EXPECT_EQ(shown->text(), QString::number(r)) << "row " << r;
    }
    EXPECT_EQ(f->StringGrid1->Cells(1, 5), "1");
    ASSERT_EQ(f->StringGrid2->RowCount(), 3);
    EXPECT_EQ(f->StringGrid2->Cells(0, 1), "1");
    EXPECT_EQ(f->StringGrid2->Cells(0, 2), "2");
    EXPECT_EQ(f->StringGrid2->Cells(2, 2), "1");
    f->CancelButton->click();
  });
  m.Conjuntos1->trigger();
}

TEST(UiDataSetWindow, TheFirstColumnIsFixedInEveryRow) {
  // Column 0 is a fixed column in every row, the header row "X", "Y" and
  // rows not yet numbered included: shaded, and not for the user to select.
  Harness h;
  TFileForm& f = *h.App().FileForm;
  for (TStringGrid* g : {f.StringGrid1, f.StringGrid2}) {
    g->SetRowCount(4);
    g->SetCells(0, 2, "2");
    for (int r = 0; r < 4; ++r) {
      const QModelIndex index = g->model()->index(r, 0);
      EXPECT_FALSE(g->model()->flags(index) & Qt::ItemIsSelectable) << "row " << r;
      EXPECT_FALSE(g->model()->flags(index) & Qt::ItemIsEditable) << "row " << r;
      const QTableWidgetItem* cell = g->item(r, 0);
      ASSERT_NE(cell, nullptr) << "row " << r;
      EXPECT_EQ(cell->background().color(), g->palette().button().color()) << "row " << r;
      // A data cell beside it stays selectable.
      EXPECT_TRUE(g->model()->flags(g->model()->index(r, 1)) & Qt::ItemIsSelectable);
    }
  }
  // The weight table: its header is the fixed row, the neuron numbers the
  // fixed column.
  const TStringGrid& s = *h.App().ViewSynapsisForm->SynapsisGrid;
  h.App().MainForm->Sinapses1->trigger();
  for (int r = 0; r < s.rowCount(); ++r) {
    EXPECT_FALSE(s.model()->flags(s.model()->index(r, 0)) & Qt::ItemIsSelectable) << "row " << r;
  }
}

TEST(UiDataSetWindow, SilentCasesAndTheTestButtonWithoutATrainingSet) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.WriteFile("c.trn", kTrain);
  h.OnModal([&](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    // The test button asks for a training set first.
    f->TestButton->click();
    EXPECT_EQ(h.messages, std::vector<QString>{"Selecione primeiro um conjunto de treinamento !"});
    EXPECT_TRUE(h.openDialogs.empty());
    // A cancelled dialog and a file that does not exist change nothing.
    h.AnswerOpen("");
    f->TrainButton->click();
    h.AnswerOpen(h.PathOf("nao-existe.trn"));
    f->TrainButton->click();
    EXPECT_EQ(f->StringGrid1->RowCount(), 1);
    // A training file read without its automatic test file.
    f->AutoCheckBox->SetChecked(false);
    h.WriteFile("c.tst", kTest);
    h.AnswerOpen(h.PathOf("c.trn"));
    f->TrainButton->click();
    EXPECT_EQ(f->StringGrid1->RowCount(), 6);
    EXPECT_EQ(f->StringGrid2->RowCount(), 1);
    // Now the test button reads a test file.
    h.AnswerOpen(h.PathOf("c.tst"));
    f->TestButton->click();
    EXPECT_EQ(h.openDialogs.back().Filter, "Conjunto de teste|*.tst");
    EXPECT_EQ(h.openDialogs.back().DefaultExt, "tst");
    EXPECT_EQ(f->StringGrid2->RowCount(), 3);
    // Reading a training file empties the test grid even without a test file.
    h.AnswerOpen(h.PathOf("c.trn"));
    f->TrainButton->click();
    EXPECT_EQ(f->StringGrid2->RowCount(), 1);
    f->CancelButton->click();
  });
  m.Conjuntos1->trigger();
  EXPECT_TRUE(h.errors.empty());
  EXPECT_TRUE(m.State.TrainSet.empty());  // Cancel: the sets stay as they were
}

TEST(UiDataSetWindow, AMalformedNumberNamesItsLineAndLeavesBothGrids) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.WriteFile("good.tst", kTest);
  const QString good = h.WriteFile("good.trn", kTrain);
  h.WriteFile("bad.tst", kTest);
  const QString bad = h.WriteFile("bad.trn", "0.5 0.25\n-1 1\n1,5 2\n0 0\n");
  h.OnModal([&](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    h.AnswerOpen(good);
    f->TrainButton->click();
    ASSERT_EQ(f->StringGrid1->RowCount(), 6);
    ASSERT_EQ(f->StringGrid2->RowCount(), 3);
    h.AnswerOpen(bad);
    f->TrainButton->click();
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_TRUE(h.errors[0].contains("Invalid numeric input")) << h.errors[0].toStdString();
    EXPECT_TRUE(h.errors[0].contains("line 3")) << h.errors[0].toStdString();
    // Both grids keep what they held, and no automatic test file was read.
    EXPECT_EQ(f->StringGrid1->RowCount(), 6);
    EXPECT_EQ(f->StringGrid1->Cells(2, 5), "0.5");
    EXPECT_EQ(f->StringGrid2->RowCount(), 3);
    EXPECT_EQ(f->StringGrid2->Cells(1, 1), "-0.75");
    f->CancelButton->click();
  });
  m.Conjuntos1->trigger();
  EXPECT_TRUE(m.State.TrainSet.empty());
}

TEST(UiDataSetWindow, OKGivesTheSetsTheValuesAsShown) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("d.trn", "0.12345678901234567 1e-3\n.5 1.\n"));
  ASSERT_EQ(m.State.TrainSet.size(), 2u);
  EXPECT_EQ(m.State.TrainSet[0].X, 0.123456789012346);  // 15 significant digits
  EXPECT_EQ(m.State.TrainSet[0].Y, 0.001);
  EXPECT_EQ(m.State.TrainSet[1].X, 0.5);
}

TEST(UiDataSetWindow, NumbersFollowTheLocalesDecimalSeparator) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  {
    Harness h;
    TMainForm& m = *h.App().MainForm;
    h.AnswerOpen(h.WriteFile("e.trn", "0.5 -0.25\n"));
    h.OnModal([](QDialog* w) {
      auto* f = static_cast<TFileForm*>(w);
      f->TrainButton->click();
      EXPECT_EQ(f->StringGrid1->Cells(1, 1), "0,5");
      EXPECT_EQ(f->StringGrid1->Cells(2, 1), "-0,25");
      f->OKButton->click();
    });
    m.Conjuntos1->trigger();
    ASSERT_EQ(m.State.TrainSet.size(), 1u);
    EXPECT_EQ(m.State.TrainSet[0].Y, -0.25);
    m.Sinapses1->trigger();
    EXPECT_EQ(h.App().ViewSynapsisForm->SynapsisGrid->Cells(1, 1).left(3), "-0,");
  }
  QLocale::setDefault(saved);
}

// ------------------------------------------------------------------ parameters

TEST(UiParameterWindow, OKStoresEachValueBroughtIntoItsRange) {
  // Texts typed into the fields and never left: OK reads them within range.
  struct Case {
    const char* epochs;
    const char* hidden;
    const char* learning;
    const char* init;
    int wantEpochs, wantHidden, wantLearning, wantInit;
  };
  const Case cases[] = {
      {"2000000", "0", "1001", "-5", 1000000, 1, 1000, 0},
      {"", "101", "-1", "100", 1, 100, 0, 100},       // empty counts as the minimum
      {"12.5", "7", "250", "0", 1, 7, 250, 0},        // not a whole number: the minimum
      {"99999999999", "+4", "0", "101", 1, 4, 0, 100},  // beyond 32 bits: the minimum
  };
  for (const Case& c : cases) {
    Harness h;
    TMainForm& m = *h.App().MainForm;
    h.OnModal([&](QDialog* w) {
      auto* f = static_cast<TParametersForm*>(w);
      f->EpochSpinEdit->SetText(c.epochs);
      f->HiddenSpinEdit->SetText(c.hidden);
      f->LearningSpinEdit->SetText(c.learning);
      f->ModSpinEdit->SetText(c.init);
      f->OKButtonClick();
    });
    m.Parametros1->trigger();
    EXPECT_EQ(m.State.Net.GetEpochs(), c.wantEpochs) << c.epochs;
    EXPECT_EQ(m.State.Net.GetHiddenCount(), c.wantHidden) << c.hidden;
    EXPECT_EQ(m.State.Net.GetLearningRate1000(), c.wantLearning) << c.learning;
    EXPECT_EQ(m.State.Net.GetInitRange100(), c.wantInit) << c.init;
    EXPECT_EQ(static_cast<int>(m.State.Net.GetNeurons().size()), c.wantHidden);
  }
}

TEST(UiParameterWindow, CancelKeepsTheNetworkAndEscapeDoesNotClose) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("f.trn", kTrain));
  h.SetParameters(20, 2, 100, 20);
  m.Treinar1->trigger();
  ASSERT_TRUE(m.State.Trained);
  const double w0 = m.State.Net.GetNeurons()[0].InputWeight;
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    f->EpochSpinEdit->SetText("5");
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    f->CancelButton->click();
    EXPECT_FALSE(f->isVisible());
  });
  m.Parametros1->trigger();
  EXPECT_EQ(m.State.Net.GetEpochs(), 20);
  EXPECT_EQ(m.State.Net.GetNeurons()[0].InputWeight, w0);
  EXPECT_TRUE(m.State.Trained);

  // Enter on the focused OK stores the values shown and resets.
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    ASSERT_EQ(QApplication::focusWidget(), f->OKButton);
    QTest::keyClick(f->OKButton, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
  });
  m.Parametros1->trigger();
  EXPECT_FALSE(m.State.Trained);
  EXPECT_NE(m.State.Net.GetNeurons()[0].InputWeight, w0);
}

TEST(UiOtherWindows, TheKeypadEnterPressesTheFocusedButtonToo) {
  // Enter of the numeric keypad is Enter: it presses the button that has
  // the focus, and no other.
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    f->EpochSpinEdit->SetText("25");
    f->EpochSpinEdit->setFocus();
    QTest::keyClick(f->EpochSpinEdit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f->isVisible());  // a field is no button
    f->OKButton->setFocus();
    QTest::keyClick(f->OKButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(f->isVisible());
  });
  m.Parametros1->trigger();
  EXPECT_EQ(m.State.Net.GetEpochs(), 25);

  h.AnswerOpen("");
  h.OnModal([&](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    f->TrainButton->setFocus();
    QTest::keyClick(f->TrainButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(h.openDialogs.size(), 1u);
    EXPECT_TRUE(f->isVisible());
  });
  m.Conjuntos1->trigger();

  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TErrorForm*>(w);
    f->Button1->setFocus();
    QTest::keyClick(f->Button1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(f->isVisible());
  });
  h.App().dialogs.ShowModal(h.App().ErrorForm.get());
}

TEST(UiSpinEdit, TypingSteppingAndLeavingTheField) {
  TForm form;
  TSpinEdit* epochs = new TSpinEdit(1, 1000000, &form);
  TButton* other = new TButton("x", &form);
  form.show();
  epochs->setFocus();
  QApplication::processEvents();

  // Letters are refused; digits, signs and the decimal point are taken.
  epochs->SetText("");
  QTest::keyClicks(epochs, "2a0b");
  EXPECT_EQ(epochs->Text(), "20");
  QTest::keyClicks(epochs, "00000");
  EXPECT_EQ(epochs->Text(), "2000000");  // out of range while typing
  EXPECT_EQ(epochs->Value(), 2000000);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(epochs->Text(), "1000000");  // the nearer bound on leaving

  // The arrow keys step by 1 within the bounds.
  epochs->setFocus();
  QApplication::processEvents();
  QTest::keyClick(epochs, Qt::Key_Up);
  EXPECT_EQ(epochs->Text(), "1000000");
  QTest::keyClick(epochs, Qt::Key_Down);
  EXPECT_EQ(epochs->Text(), "999999");
  epochs->SetValue(-7);
  EXPECT_EQ(epochs->Text(), "1");
  QTest::keyClick(epochs, Qt::Key_Down);
  EXPECT_EQ(epochs->Text(), "1");

  // An emptied field reads as the minimum and is left empty on leaving.
  epochs->SetText("");
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(epochs->Value(), 1);
  EXPECT_EQ(epochs->Text(), "");
}

// ------------------------------------------------------------------ training

TEST(UiTraining, AnOverflowShowsTheErrorBoxAndStartsOverFromFreshWeights) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("big.trn", "0.5 1e300\n-0.5 -1e300\n"));
  h.SetParameters(100, 3, 1000, 20);
  std::vector<double> before;
  for (const THiddenNeuron& n : m.State.Net.GetNeurons()) before.push_back(n.InputWeight);

  m.Treinar1->trigger();
  ASSERT_EQ(h.errors, std::vector<QString>{"Floating point overflow"});
  EXPECT_FALSE(m.State.Trained);
  EXPECT_TRUE(m.Treinar1->isEnabled());
  EXPECT_FALSE(m.GraficodoErro1->isEnabled());
  EXPECT_TRUE(m.State.TrainError.empty());
  // Fresh weights: finite, within the initial range, not those of before.
  std::vector<double> after;
  for (const THiddenNeuron& n : m.State.Net.GetNeurons()) {
    EXPECT_TRUE(std::isfinite(n.OutputWeight));
    EXPECT_LE(std::fabs(n.InputWeight), 0.2);
    EXPECT_LE(std::fabs(n.OutputWeight), 0.2);
    EXPECT_LE(std::fabs(n.Bias), 0.2);
    after.push_back(n.InputWeight);
  }
  EXPECT_LE(std::fabs(m.State.Net.GetOutputBias()), 0.2);
  EXPECT_NE(after, before);
  // The program goes on: the plot paints without a box.
  m.grab();
  EXPECT_EQ(h.errors.size(), 1u);
  // The next run starts again and overflows again, not at once from spoilt
  // weights: the same message, once more.
  m.Treinar1->trigger();
  EXPECT_EQ(h.errors.size(), 2u);
}

// ------------------------------------------------------------------ error chart

TEST(UiErrorChart, AxesSwitchAtRunTimeAndChoicesStay) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.WriteFile("g.tst", kTest);
  h.LoadSets(h.WriteFile("g.trn", kTrain));
  h.SetParameters(200, 3, 100, 20);
  m.Treinar1->trigger();
  ASSERT_EQ(m.State.TrainError.size(), 20u);
  TErrorForm& f = *h.App().ErrorForm;

  auto axisIsLog = [&](Qt::Orientation o) {
    const auto axes = f.Chart()->axes(o);
    EXPECT_EQ(axes.size(), 1);
    return axes.size() == 1 && qobject_cast<QLogValueAxis*>(axes[0]) != nullptr;
  };

  h.OnModal([&](QDialog*) {
    EXPECT_TRUE(axisIsLog(Qt::Vertical));
    EXPECT_TRUE(axisIsLog(Qt::Horizontal));
    // On the logarithmic X axis the first point (at 0) has no place.
    EXPECT_EQ(f.Series1->Series()->count(), 19);
    EXPECT_EQ(f.Series1->Count(), 20);
    f.RadioButton4->click();  // X normal
    EXPECT_FALSE(axisIsLog(Qt::Horizontal));
    EXPECT_TRUE(axisIsLog(Qt::Vertical));  // the groups are independent
    EXPECT_TRUE(f.RadioButton1->isChecked());
    EXPECT_EQ(f.Series1->Series()->count(), 20);
    f.RadioButton2->click();  // Y normal
    EXPECT_FALSE(axisIsLog(Qt::Vertical));
    EXPECT_TRUE(f.RadioButton4->isChecked());
    f.RadioButton1->click();  // Y log again
    EXPECT_TRUE(axisIsLog(Qt::Vertical));
    f.ErrorTrainCheckBox->click();
    EXPECT_FALSE(f.Series1->Visible());
    EXPECT_TRUE(f.Series2->Visible());
    // Both series stay attached to the axes in force.
    EXPECT_EQ(f.Series1->Series()->attachedAxes().size(), 2);
    SaveShot(&f, "error-chart-mixed-axes");
    f.Button1->click();
  });
  m.GraficodoErro1->trigger();

  h.OnModal([&](QDialog*) {
    EXPECT_FALSE(f.ErrorTrainCheckBox->isChecked());
    EXPECT_FALSE(f.Series1->Visible());
    EXPECT_FALSE(axisIsLog(Qt::Horizontal));
    EXPECT_EQ(f.Series1->Count(), 20);  // refilled, not doubled
    EXPECT_EQ(f.Series2->Series()->count(), 20);
  });
  m.GraficodoErro1->trigger();
}

TEST(UiErrorChart, WithoutATestSetOnlyTheTrainingCurveIsShown) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("only.trn", kTrain));
  ASSERT_TRUE(m.State.TestSet.empty());
  h.SetParameters(30, 3, 100, 20);
  m.Treinar1->trigger();
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TErrorForm*>(w);
    EXPECT_EQ(f->MaxErrorTestLabel->text(), "");
    EXPECT_EQ(f->MinErrorTestLabel->text(), "");
    EXPECT_NE(f->MaxErrorTrainLabel->text(), "");
    EXPECT_EQ(f->Series1->Count(), 3);
    EXPECT_EQ(f->Series2->Count(), 0);
  });
  m.GraficodoErro1->trigger();
}

TEST(UiErrorChart, ZeroErrorsOnLogarithmicAxesAreLeftOut) {
  // Learning rate and initial range 0 on a set of y = 0: the network gives 0
  // everywhere, so every stored error is exactly 0.
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.LoadSets(h.WriteFile("z.trn", "0 0\n0.5 0\n"));
  h.SetParameters(30, 2, 0, 0);
  m.Treinar1->trigger();
  ASSERT_EQ(m.State.TrainError, (std::vector<double>{0, 0, 0}));
  h.OnModal([&](QDialog* w) {
    auto* f = static_cast<TErrorForm*>(w);
    EXPECT_EQ(f->MaxErrorTrainLabel->text(), "0");
    EXPECT_EQ(f->Series1->Series()->count(), 0);  // nothing a log axis can show
    f->RadioButton2->click();
    f->RadioButton4->click();
    EXPECT_EQ(f->Series1->Series()->count(), 3);
    f->grab();
  });
  m.GraficodoErro1->trigger();
  EXPECT_TRUE(h.errors.empty());
}

// The numbers the chart shows beside its axes (the texts of the axis labels,
// with the title and the legend left out), read from the chart's scene
// once it is laid out.
QStringList AxisLabelTexts(TErrorForm& f) {
  f.grab();
  QStringList out;
  for (QGraphicsItem* item : f.Chart1->scene()->items()) {
    QString text;
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) text = t->toPlainText();
    if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = t->text();
    if (!item->isVisible() || text.isEmpty() || text == "Erros" || text == "Treinamento" || text == "Teste") continue;
    out << text;
  }
  return out;
}

// Under a locale with the decimal comma the axes' numbers have the comma,
// as the value labels beside the chart do, and no group separators; with
// the point, the point.
TEST(UiErrorChart, AxisNumbersFollowTheLocalesDecimalSeparator) {
  const QLocale saved;
  struct Case {
    QLocale locale;
    QChar separator, other;
  } cases[] = {{QLocale(QLocale::Portuguese, QLocale::Brazil), ',', '.'},
               {QLocale(QLocale::English, QLocale::UnitedStates), '.', ','}};
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    Harness h;
    TMainForm& m = *h.App().MainForm;
    h.WriteFile("l.tst", kTest);
    h.LoadSets(h.WriteFile("l.trn", kTrain));
    h.SetParameters(12000, 3, 100, 20);
    m.Treinar1->trigger();
    ASSERT_EQ(m.State.TrainError.size(), 1200u);
    h.OnModal([&](QDialog* w) {
      auto* f = static_cast<TErrorForm*>(w);
      // Log axes: the errors lie below 1, so their decades have fractions;
      // then both axes linear: the errors have fractions too, and the
      // entries, which run past 1000, show no group separator.
      for (const bool linear : {false, true}) {
        if (linear) {
          f->RadioButton2->click();
          f->RadioButton4->click();
        }
        const QStringList labels = AxisLabelTexts(*f);
        const std::string all = labels.join(" | ").toStdString();
        int fractions = 0;
        for (const QString& t : labels) {
          EXPECT_FALSE(t.contains(c.other)) << all;
          fractions += t.contains(c.separator);
        }
        EXPECT_GE(labels.size(), 6) << all;
        EXPECT_GE(fractions, 2) << linear << ": " << all;
      }
      SaveShot(f, std::string("error-chart-") + c.locale.name().toStdString());
    });
    m.GraficodoErro1->trigger();
  }
  QLocale::setDefault(saved);
}

// ------------------------------------------------------------------ other windows

// The controls the Tab key visits, from the one that has the focus.
std::vector<QWidget*> TabWalk(QWidget* window, int steps) {
  std::vector<QWidget*> seen{QApplication::focusWidget()};
  for (int i = 0; i < steps; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    seen.push_back(QApplication::focusWidget());
  }
  return seen;
}

TEST(UiOtherWindows, FocusOrders) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    EXPECT_EQ(TabWalk(f, 7), (std::vector<QWidget*>{f->StringGrid1, f->TrainButton, f->OKButton,
                                                     f->CancelButton, f->StringGrid2, f->TestButton,
                                                     f->AutoCheckBox->Box(), f->StringGrid1}));
  });
  m.Conjuntos1->trigger();
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    EXPECT_EQ(TabWalk(f, 6),
              (std::vector<QWidget*>{f->OKButton, f->CancelButton, f->EpochSpinEdit,
                                     f->HiddenSpinEdit, f->LearningSpinEdit, f->ModSpinEdit,
                                     f->OKButton}));
  });
  m.Parametros1->trigger();
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TViewSynapsisForm*>(w);
    EXPECT_EQ(QApplication::focusWidget(), f->SynapsisOKButton);
  });
  m.Sinapses1->trigger();
  // The error chart: Tab enters each radio group at its chosen button.
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TErrorForm*>(w);
    EXPECT_EQ(TabWalk(f, 5),
              (std::vector<QWidget*>{f->ErrorTestCheckBox, f->ErrorTrainCheckBox, f->Chart1,
                                     f->RadioButton1, f->RadioButton3, f->Button1}));
  });
  h.App().dialogs.ShowModal(h.App().ErrorForm.get());
}

TEST(UiOtherWindows, AboutBoxAndKeys) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  h.OnModal([](QDialog* w) {
    auto* a = static_cast<TAboutBox*>(w);
    EXPECT_EQ(a->windowTitle(), "Sobre");
    EXPECT_EQ(a->size(), QSize(298, 213));
    EXPECT_EQ(a->CreditLines.size(), 7u);
    EXPECT_EQ(a->OKButton->geometry(), QRect(111, 180, 75, 25));
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_TRUE(a->isVisible());
    QTest::keyClick(a, Qt::Key_Return);  // the default button
    EXPECT_FALSE(a->isVisible());
  });
  m.Sobre1->trigger();
  EXPECT_EQ(h.modalsShown, std::vector<QString>{"Sobre"});

  // In the data-set window Enter on a grid presses no button.
  h.OnModal([&](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    // The automatic choice's text wraps within the box, and a click on the
    // text ticks the box as a click on the box does.
    EXPECT_EQ(f->AutoCheckBox->Caption(), "Selecionar conjunto de teste automaticamente");
    EXPECT_EQ(f->AutoCheckBox->geometry(), QRect(344, 424, 153, 33));
    QWidget* text = f->AutoCheckBox->childAt(100, 16);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, f->AutoCheckBox->Box());
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_FALSE(f->AutoCheckBox->Checked());
    QTest::mouseClick(f->AutoCheckBox->Box(), Qt::LeftButton);
    EXPECT_TRUE(f->AutoCheckBox->Checked());
    QTest::keyClick(f->StringGrid1, Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(h.openDialogs.empty());
  });
  m.Conjuntos1->trigger();
}

TEST(UiOtherWindows, SairClosesTheMainWindow) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  m.show();
  QApplication::processEvents();
  EXPECT_TRUE(m.isVisible());
  m.Sair1->trigger();
  EXPECT_FALSE(m.isVisible());
}

// A failure in an event handler reaches the application's error box and the
// event loop goes on.
class Failing : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Invalid numeric input");
    return QObject::event(e);
  }
};

TEST(UiApplication, AFailureInAnEventShowsTheErrorBoxAndGoesOn) {
  Harness h;
  Failing target;
  QEvent e(QEvent::User);
  QApplication::sendEvent(&target, &e);
  QApplication::sendEvent(&target, &e);
  EXPECT_EQ(h.errors, (std::vector<QString>{"Invalid numeric input", "Invalid numeric input"}));
}

}  // namespace
}  // namespace sorvani::test
