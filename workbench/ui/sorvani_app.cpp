/*
 * Owns the program's windows and turns exceptions into messages for the user. They are caught at
 * two levels: Run guards a single command handler, and notify catches what escapes from the
 * delivery of an event. Where no box function is set, the failure is swallowed without a message.
 */
#include "workbench/ui/sorvani_app.h"

#include <exception>
#include <new>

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

}  // namespace sorvani
