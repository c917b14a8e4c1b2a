#include "workbench/ui/sorvani_app.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <vector>

#include "common/display_message.h"
#include "workbench/ui/about.h"
#include "workbench/ui/error_view.h"
#include "workbench/ui/file_view.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/parameters_view.h"
#include "workbench/ui/synapsis_view.h"

namespace sorvani {

QString ExceptionMessage(const std::exception& e) {
  // The text of what() for bad_alloc depends on the standard library, so a fixed one is used.
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory";
  return QString::fromUtf8(e.what());
}

TSorvani::TSorvani(Dialogs d) : dialogs(std::move(d)) {
  MainForm = std::make_unique<TMainForm>(*this);
  QWidget* owner = MainForm.get();
  ViewSynapsisForm = std::make_unique<TViewSynapsisForm>(*this, owner);
  ParametersForm = std::make_unique<TParametersForm>(*this, owner);
  FileForm = std::make_unique<TFileForm>(*this, owner);
  AboutBox = std::make_unique<TAboutBox>(owner);
  ErrorForm = std::make_unique<TErrorForm>(*this, owner);
}

TSorvani::~TSorvani() {
  // The windows owned by the main window go first.
  ErrorForm.reset();
  AboutBox.reset();
  FileForm.reset();
  ParametersForm.reset();
  ViewSynapsisForm.reset();
  // Last, because a Qt parent deletes the children it still has; the unique_ptrs would then delete
  // the same windows a second time.
  MainForm.reset();
}

void TSorvani::ShowException(const QString& message) {
  if (dialogs.ErrorBox) dialogs.ErrorBox(message);
}

void TSorvani::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowException(ExceptionMessage(e));
  }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (ErrorBox) ErrorBox(ExceptionMessage(e));
  } catch (...) {
    if (ErrorBox) ErrorBox("Unknown error");
  }
  return false;
}

namespace {

struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

struct DisplayCheckState {
  std::mutex lock;  // Qt may report from its own threads while the platform starts
  bool watching = false;
  QtMessageHandler previous = nullptr;
  std::string program;
  bool displayPlatform = false;
  std::vector<HeldMessage> held;
};

DisplayCheckState& DisplayCheck() {
  static DisplayCheckState state;
  return state;
}

void HandOn(DisplayCheckState& state) {
  for (const HeldMessage& m : state.held) {
    const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                     m.function.empty() ? nullptr : m.function.c_str(),
                                     m.category.c_str());
    state.previous(m.type, context, m.text);
  }
  state.held.clear();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  DisplayCheckState& state = DisplayCheck();
  const std::lock_guard<std::mutex> guard(state.lock);
  // When no platform plugin can start, Qt says so in a fatal message that
  // names them, and aborts once the handler returns.
  if (type == QtFatalMsg && state.watching && state.displayPlatform &&
      text.contains("platform plugin")) {
    const std::string line =
        state.program + ": " +
        rn::DisplayNotOpened(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);  // the application object is half made: nothing of it may run
  }
  state.held.push_back({type, context.file != nullptr ? context.file : "",
                        context.function != nullptr ? context.function : "",
                        context.category != nullptr ? context.category : "default", context.line,
                        text});
  // Any other fatal message ends the program too: everything held goes out first.
  if (type == QtFatalMsg || !state.watching) HandOn(state);
}

// Whether the platform that Qt is going to start draws on a display: the one
// Qt picks by itself (X11, or Wayland when a Wayland session is there), or
// one of those named with -platform or QT_QPA_PLATFORM.
bool StartsDisplayPlatform(int argc, char** argv) {
  QByteArray named = qgetenv("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      named = argv[i + 1];
    }
  }
  return named.isEmpty() || named.startsWith("xcb") || named.startsWith("wayland");
}

}  // namespace

TDisplayCheck::TDisplayCheck(const char* program, int argc, char** argv) {
  DisplayCheckState& state = DisplayCheck();
  const std::lock_guard<std::mutex> guard(state.lock);
  state.program = program;
  state.displayPlatform = StartsDisplayPlatform(argc, argv);
  state.watching = true;
  state.previous = qInstallMessageHandler(HoldMessage);
}

TDisplayCheck::~TDisplayCheck() { Started(); }

void TDisplayCheck::Started() {
  DisplayCheckState& state = DisplayCheck();
  const std::lock_guard<std::mutex> guard(state.lock);
  if (!state.watching) return;
  state.watching = false;
  qInstallMessageHandler(state.previous);
  HandOn(state);
}

}  // namespace sorvani
