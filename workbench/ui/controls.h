// The window parts the forms are built from, made to behave as the
// workbench's windows expect: forms that close only through their buttons
// or title bar, buttons that Enter presses when they have the focus, spin
// edits that accept any typed number and bring it into range when they
// lose the focus, string grids addressed by column and row with fixed
// cells, and a check box whose text wraps.
#pragma once

#include <QAbstractSpinBox>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;

namespace sorvani {

// The frame the window system adds around a window's client area; the
// forms are given by their outer size.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

// The font the windows are laid out for: a narrow sans serif of 11 pixels.
QFont FormFont();

// Places a top-level window at its outer position with its outer size.
void SetOuterGeometry(QWidget* window, int left, int top, int width, int height);

// A modal form. Escape does not close it (none of the workbench's forms has
// a cancel button); Enter presses the focused button, or the default button
// when one is set; the title bar's close button closes it.
class TForm : public QDialog {
  Q_OBJECT
 public:
  explicit TForm(QWidget* parent = nullptr);
  void SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* defaultButton_ = nullptr;
};

// A push button that is never pressed by Enter elsewhere in its form, but is
// pressed by Enter or the space bar while it has the focus.
class TButton : public QPushButton {
  Q_OBJECT
 public:
  TButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A label at a position, sized to its text.
QLabel* MakeLabel(const QString& caption, QWidget* parent, int left, int top);

// A whole-number field with up and down buttons, a minimum and a maximum.
// Any text of digits, signs and decimal separators may be typed; other keys
// are refused with a beep. Value() reads the text as a whole number of 32
// bits (MinValue when it is none), without bringing it into range;
// CheckValue brings a number into [MinValue, MaxValue]. SetValue writes the
// number brought into range. When the field loses the focus an out-of-range
// number is replaced by the nearer bound; the buttons and arrow keys step by
// 1 within the bounds.
class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  TSpinEdit(int minValue, int maxValue, QWidget* parent);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Value() const;
  void SetValue(int v);
  int CheckValue(int64_t v) const;
  QString Text() const;
  void SetText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool IsAllowedChar(QChar c) const;
  int min_;
  int max_;
};

// Reads a whole number of 32 bits as the spin edits do: optional blanks,
// an optional sign, digits; nothing else.
std::optional<int32_t> ParseInt32(const QString& text);

// A table of text cells addressed by column and row, both from 0. A fixed
// first row is the table's header; fixed first columns are shaded and cannot
// be selected. The user cannot edit the cells.
class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  TStringGrid(int colCount, int fixedCols, int fixedRows, int rowCount, QWidget* parent);

  int ColCount() const { return cols_; }
  int RowCount() const { return static_cast<int>(cells_.size()); }
  // Rows beyond the new count are dropped; new rows start empty.
  void SetRowCount(int rows);
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  void SetDefaultColWidth(int width);

 private:
  QTableWidgetItem* ItemFor(int col, int row);
  int cols_;
  int fixedCols_;
  int fixedRows_;
  std::vector<std::vector<QString>> cells_;  // [row][col]
};

// A check box whose text wraps within the box's width.
class TWrapCheckBox : public QWidget {
  Q_OBJECT
 public:
  TWrapCheckBox(const QString& caption, QWidget* parent);
  bool Checked() const;
  void SetChecked(bool checked);
  QCheckBox* Box() const { return box_; }
  QString Caption() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QCheckBox* box_;
  QLabel* label_;
};

}  // namespace sorvani
