// Pictures of every window, written as PNG files to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>
#include <filesystem>

#include "tests/workbench/ui/harness.h"
#include "workbench/ui/about.h"
#include "workbench/ui/error_view.h"
#include "workbench/ui/file_view.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/parameters_view.h"
#include "workbench/ui/synapsis_view.h"

namespace sorvani::test {
namespace {

// ASSERT_TRUE leaves only this helper, so the test goes on to the next window after a missing
// file. A file that cannot be decoded gives a null image, whose size fails the comparison.
void ExpectPicture(const std::filesystem::path& path, QSize size) {
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const QImage image(QString::fromStdString(path.string()));
  EXPECT_EQ(image.size(), size) << path;
}

TEST(UiScreenshots, EveryWindow) {
  Harness h;
  TMainForm& m = *h.App().MainForm;
  // The test file has to exist before seno.trn is loaded, because loading the training file brings
  // it in.
  h.WriteFile("seno.tst", "-0.9 -0.3444\n-0.3 -0.6267\n0.3 0.6267\n0.9 0.3444\n");
  std::string train;
  // 21 samples of 0.8 * sin(3x) from x = -1 to 1; at x = 0.5 the target is about 0.798.
  for (int i = -10; i <= 10; ++i) {
    const double x = i / 10.0;
    train += std::to_string(x) + " " + std::to_string(0.8 * std::sin(3 * x)) + "\n";
  }
  const QString trainFile = h.WriteFile("seno.trn", train);

  // LoadSets is not used here because the picture has to be taken between the click that loads the
  // file and the OK that closes the window.
  h.AnswerOpen(trainFile);
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    f->TrainButton->click();
    ExpectPicture(SaveShot(f, "data-set-window"), f->size());
    f->OKButton->click();
  });
  m.Conjuntos1->trigger();

  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    f->EpochSpinEdit->SetValue(20000);
    f->HiddenSpinEdit->SetValue(5);
    f->LearningSpinEdit->SetValue(200);
    ExpectPicture(SaveShot(f, "parameters-window"), f->size());
    f->OKButton->click();
  });
  m.Parametros1->trigger();
  m.Treinar1->trigger();
  ASSERT_TRUE(m.State.Trained);
  m.NeuroniosOcultos1->trigger();
  m.show();
  QApplication::processEvents();
  ExpectPicture(SaveShot(&m, "main-window"), m.size());

  // This script presses no button; the harness closes the window once it returns.
  h.OnModal([](QDialog* w) { ExpectPicture(SaveShot(w, "synapse-window"), w->size()); });
  m.Sinapses1->trigger();
  h.OnModal([](QDialog* w) { ExpectPicture(SaveShot(w, "error-chart"), w->size()); });
  m.GraficodoErro1->trigger();
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TErrorForm*>(w);
    f->RadioButton2->click();
    f->RadioButton4->click();
    ExpectPicture(SaveShot(w, "error-chart-linear"), w->size());
  });
  m.GraficodoErro1->trigger();
  h.OnModal([](QDialog* w) { ExpectPicture(SaveShot(w, "about-box"), w->size()); });
  m.Sobre1->trigger();

  // The weight table of a hundred neurons scrolls down, and its five
  // columns still fit across.
  h.SetParameters(20000, 100, 200, 20);
  h.OnModal([](QDialog* w) {
    auto* f = static_cast<TViewSynapsisForm*>(w);
    ExpectPicture(SaveShot(w, "synapse-window-100"), w->size());
    // Asked after SaveShot, which has processed the pending layout events, so the scroll ranges
    // belong to the table as drawn. A maximum of 0 means that everything fits.
    EXPECT_GT(f->SynapsisGrid->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(f->SynapsisGrid->horizontalScrollBar()->maximum(), 0);
  });
  m.Sinapses1->trigger();
  m.hide();
  EXPECT_TRUE(h.errors.empty());
}

}  // namespace
}  // namespace sorvani::test
