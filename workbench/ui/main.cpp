// Sorvani: fits a function of one variable with a one-hidden-layer
// perceptron and shows the samples, the fitted curve, the weights and the
// error curves.
#include "workbench/ui/dialogs.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/sorvani_app.h"

int main(int argc, char** argv) {
  sorvani::TDisplayCheck displayCheck("Sorvani", argc, argv);
  sorvani::TApplication app(argc, argv);
  displayCheck.Started();
  QApplication::setApplicationName("Sorvani");
  sorvani::Dialogs dialogs = sorvani::Dialogs::Standard();
  app.ErrorBox = dialogs.ErrorBox;
  sorvani::TSorvani program(dialogs);
  program.MainForm->show();
  return QApplication::exec();
}
