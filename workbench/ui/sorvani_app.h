// One run of Sorvani: its windows, created at start in the program's order,
// and the seams they reach the user through; the application object whose
// event loop shows a run-time failure in the application's error box and goes
// on; and the check that turns a display that cannot be opened into one line.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "workbench/ui/dialogs.h"

namespace sorvani {

class TMainForm;
class TViewSynapsisForm;
class TParametersForm;
class TFileForm;
class TAboutBox;
class TErrorForm;

class TSorvani {
 public:
  // Creates the main window (which creates the network and resets it), then
  // the synapse, parameter, data-set, About and error windows, all hidden.
  explicit TSorvani(Dialogs dialogs);
  ~TSorvani();
  TSorvani(const TSorvani&) = delete;
  TSorvani& operator=(const TSorvani&) = delete;

  Dialogs dialogs;
  std::unique_ptr<TMainForm> MainForm;
  std::unique_ptr<TViewSynapsisForm> ViewSynapsisForm;
  std::unique_ptr<TParametersForm> ParametersForm;
  std::unique_ptr<TFileForm> FileForm;
  std::unique_ptr<TAboutBox> AboutBox;
  std::unique_ptr<TErrorForm> ErrorForm;

  // Runs a command handler; a failure inside it reaches the user through
  // the application's error box, and the program goes on.
  void Run(const std::function<void()>& handler);
  // The application's error box.
  void ShowException(const QString& message);
};

// The message of a failure as the error box shows it.
QString ExceptionMessage(const std::exception& e);

// The application: every event that ends in a failure not handled by its
// window is shown in the error box, and the event loop goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  std::function<void(const QString&)> ErrorBox;
};

// Watches the application object start its window platform. Until Started(),
// Qt's messages are held back; when the platform cannot start on the user's
// display (X11 or Wayland, chosen by Qt or named with QT_QPA_PLATFORM or
// -platform), the program writes its name and rn::DisplayNotOpened to
// standard error and exits with 1, where Qt would abort after several lines.
// Another platform named by the user (offscreen, say) is left to Qt.
// Started() hands the held messages on, as they would have gone without the
// check. One at a time.
class TDisplayCheck {
 public:
  TDisplayCheck(const char* program, int argc, char** argv);
  ~TDisplayCheck();
  TDisplayCheck(const TDisplayCheck&) = delete;
  TDisplayCheck& operator=(const TDisplayCheck&) = delete;

  void Started();
};

}  // namespace sorvani
