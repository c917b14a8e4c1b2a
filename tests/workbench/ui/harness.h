// Runs Sorvani's windows without blocking: file dialogs answer from a list,
// modal windows are shown, driven by a script and closed, and every message
// and error box is recorded instead of shown.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "workbench/ui/dialogs.h"
#include "workbench/ui/sorvani_app.h"

namespace sorvani::test {

class Harness {
 public:
  Harness();
  ~Harness();

  // The program, created fresh for each harness.
  TSorvani& App() { return *app_; }

  // The next file-open dialog chooses this name ("" cancels it).
  void AnswerOpen(const QString& name) { openAnswers_.push_back(name); }
  // The next modal window runs this while it is shown; it is closed after.
  void OnModal(std::function<void(QDialog*)> script) { scripts_.push_back(std::move(script)); }

  std::vector<QString> errors;     // texts of the application's error box
  std::vector<QString> messages;   // texts of the simple message box
  std::vector<QString> modalsShown;  // captions of the modal windows shown
  std::vector<TOpenDialog> openDialogs;  // the file dialogs as they were run
  int unusedScripts() const { return static_cast<int>(scripts_.size()); }

  // A file in the harness's own temporary folder.
  QString WriteFile(const std::string& name, const std::string& contents);
  QString PathOf(const std::string& name) const;

  // Loads a training file (and its automatic test file) through the data-set
  // window and presses OK.
  void LoadSets(const QString& trainFile);
  // Sets the four parameters through the parameter window and presses OK.
  void SetParameters(int epochs, int hidden, int learning1000, int init100);

  // The main window's plot rendered at w x h.
  QImage Plot(int w, int h);

 private:
  rn::testing::TempFolder dir_{rn::testing::TempFolder::Current::kKeep};
  std::deque<QString> openAnswers_;
  std::deque<std::function<void(QDialog*)>> scripts_;
  std::unique_ptr<TSorvani> app_;
};

// Where screenshots go: $RN_TEST_OUTPUT, else a temporary folder.
std::filesystem::path OutputFolder();
// Saves a window's picture there as name.png and returns the path.
std::filesystem::path SaveShot(QWidget* window, const std::string& name);

}  // namespace sorvani::test
