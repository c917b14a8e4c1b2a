// The forms' tests run under Qt's offscreen platform, in one application
// object whose event loop shows failures in the (recorded) error box.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QtGlobal>

#include "workbench/ui/sorvani_app.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString dir = QDir::tempPath() + "/sorvani-ui-tests-runtime";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toUtf8());
  }
  // Numbers are shown with the decimal point unless a test asks otherwise.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  sorvani::TApplication app(argc, argv);
  QApplication::setApplicationName("Sorvani");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
