// The forms' tests run under Qt's offscreen platform, in one application
// object whose event loop shows failures in the (recorded) error box.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <optional>

#include "workbench/ui/sorvani_app.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a runtime folder that only the user can enter; without one, each
  // run makes its own and removes it at the end (after the application object).
  std::optional<QTemporaryDir> runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir.emplace(QDir::tempPath() + "/sorvani-ui-tests-XXXXXX");
    if (!runtimeDir->isValid()) {
      std::fprintf(stderr, "cannot make a runtime folder: %s\n",
                   qPrintable(runtimeDir->errorString()));
      return 1;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
  }
  // Numbers are shown with the decimal point unless a test asks otherwise.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  sorvani::TApplication app(argc, argv);
  QApplication::setApplicationName("Sorvani");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
