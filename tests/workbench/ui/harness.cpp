/*
 * Runs the program on a Dialogs table whose callbacks take file names and window scripts from two
 * queues and record what was opened, shown or reported. LoadSets and SetParameters first queue
 * what the callbacks will need and then trigger a menu action, so the whole exchange runs inside
 * that trigger call.
 */
#include "tests/workbench/ui/harness.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "workbench/ui/file_view.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/parameters_view.h"

namespace sorvani::test {

Harness::Harness() {
  Dialogs d;
  d.OpenFile = [this](QWidget*, TOpenDialog& dialog) {
    openDialogs.push_back(dialog);
    // The dialog is recorded first, so cancelled ones appear in openDialogs too. Running out of
    // answers cancels like an empty name, so an unexpected dialog cannot block.
    if (openAnswers_.empty()) return false;
    const QString name = openAnswers_.front();
    openAnswers_.pop_front();
    if (name.isEmpty()) return false;
    dialog.FileName = name;
    return true;
  };
  d.ShowModal = [this](QDialog* window) {
    modalsShown.push_back(window->windowTitle());
    window->show();
    QApplication::processEvents();
    if (!scripts_.empty()) {
      // Taken off the queue before it runs, so a script that opens a further modal window gets the
      // next script there, not itself again.
      auto script = std::move(scripts_.front());
      scripts_.pop_front();
      script(window);
    }
    // A script that pressed OK may already have closed the window.
    if (window->isVisible()) window->close();
    QApplication::processEvents();
  };
  d.Message = [this](QWidget*, const QString& text) { messages.push_back(text); };
  d.ErrorBox = [this](const QString& text) { errors.push_back(text); };
  app_ = std::make_unique<TSorvani>(d);
  if (auto* a = dynamic_cast<TApplication*>(QApplication::instance())) {
    a->ErrorBox = d.ErrorBox;
  }
}

Harness::~Harness() {
  app_.reset();
  // The application object outlives the harness, and its callback captures this one; left set, it
  // would write into a destroyed errors vector.
  if (auto* a = dynamic_cast<TApplication*>(QApplication::instance())) a->ErrorBox = nullptr;
}

QString Harness::PathOf(const std::string& name) const {
  return QString::fromStdString((dir_.path() / name).string());
}

QString Harness::WriteFile(const std::string& name, const std::string& contents) {
  rn::testing::WriteText(dir_.path() / name, contents);
  return PathOf(name);
}

void Harness::LoadSets(const QString& trainFile) {
  // Clicking TrainButton inside the script uses this answer. Both queues are first in, first out,
  // so leftovers from earlier calls would be used before these.
  AnswerOpen(trainFile);
  OnModal([](QDialog* w) {
    auto* f = static_cast<TFileForm*>(w);
    f->TrainButton->click();
    f->OKButton->click();
  });
  App().MainForm->Conjuntos1->trigger();
}

void Harness::SetParameters(int epochs, int hidden, int learning1000, int init100) {
  OnModal([=](QDialog* w) {
    auto* f = static_cast<TParametersForm*>(w);
    f->EpochSpinEdit->SetValue(epochs);
    f->HiddenSpinEdit->SetValue(hidden);
    // In thousandths: 100 is a rate of 0.1.
    f->LearningSpinEdit->SetValue(learning1000);
    f->ModSpinEdit->SetValue(init100);
    f->OKButton->click();
  });
  App().MainForm->Parametros1->trigger();
}

QImage Harness::Plot(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));  // not black: shows that the ground is painted
  QPainter canvas(&image);
  App().MainForm->FormPaint(canvas, w, h);
  canvas.end();
  return image;
}

std::filesystem::path OutputFolder() {
  std::filesystem::path dir;
  // An empty variable counts as unset.
  if (const char* env = std::getenv("RN_TEST_OUTPUT"); env != nullptr && *env != '\0') {
    dir = std::filesystem::path(env) / "sorvani";
  } else {
    dir = std::filesystem::temp_directory_path() / "sorvani-shots";
  }
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path SaveShot(QWidget* window, const std::string& name) {
  const std::filesystem::path path = OutputFolder() / (name + ".png");
  QApplication::processEvents();  // let the window lay itself out first
  window->grab().save(QString::fromStdString(path.string()), "PNG");
  return path;
}

}  // namespace sorvani::test
