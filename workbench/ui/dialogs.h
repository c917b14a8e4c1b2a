// The seams through which the forms reach the user outside their own
// windows: the file-open dialog, modal showing of a window, the simple
// message box and the application's error box. The program uses the
// standard ones; tests put in their own so that nothing ever blocks.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace sorvani {

// What a file-open dialog is asked with, and the name it gives back.
struct TOpenDialog {
  QString Filter;      // "Description|*.ext"
  QString DefaultExt;  // added when the typed name has no extension
  QString FileName;    // cleared before each run; the chosen name after it
};

struct Dialogs {
  // Runs a file-open dialog; true with dialog.FileName set when the user
  // chose a file, false when the dialog was cancelled.
  std::function<bool(QWidget* parent, TOpenDialog& dialog)> OpenFile;
  // Shows a window modally and returns when it has been closed.
  std::function<void(QDialog* window)> ShowModal;
  // The simple message box with an OK button.
  std::function<void(QWidget* parent, const QString& text)> Message;
  // The application's error box for a run-time failure.
  std::function<void(const QString& text)> ErrorBox;

  // The real dialogs and boxes of the window system.
  static Dialogs Standard();
};

// Splits "Description|*.ext" into the form Qt's file dialog takes.
QString QtNameFilter(const QString& filter);

}  // namespace sorvani
