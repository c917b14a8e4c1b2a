/*
 * Supplies the Qt versions of the replaceable dialog functions. Standard fills a Dialogs value
 * with lambdas that each run a modal window, and the file dialog passes its filter through
 * QtNameFilter first.
 */
#include "workbench/ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace sorvani {

QString QtNameFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  // The parts are taken in pairs of description and patterns, and a last part without a partner is
  // dropped. "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  return out.join(";;");
}

Dialogs Dialogs::Standard() {
  Dialogs d;
  d.OpenFile = [](QWidget* parent, TOpenDialog& dialog) {
    QFileDialog fd(parent);
    fd.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist may be typed; the caller decides.
    fd.setFileMode(QFileDialog::AnyFile);
    fd.setNameFilter(QtNameFilter(dialog.Filter));
    fd.setDefaultSuffix(dialog.DefaultExt);
    if (!dialog.FileName.isEmpty()) fd.selectFile(dialog.FileName);
    // On a cancelled dialog dialog.FileName keeps the value it came with, so callers must test the
    // result before using the name.
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return false;
    dialog.FileName = fd.selectedFiles().first();
    return true;
  };
  d.ShowModal = [](QDialog* window) { window->exec(); };
  d.Message = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
  };
  d.ErrorBox = [](const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  };
  return d;
}

}  // namespace sorvani
