/*
 * Adapts Qt widgets to the keyboard, range and addressing rules of the workbench's forms. Enter is
 * handled twice: a focused button clicks itself, and otherwise the key climbs to the form, which
 * clicks its registered default button. The spin edit stores no number; its text is the only
 * state, read again whenever a value is needed and forced into range by stepping, by SetValue or
 * on loss of focus. The grid keeps its texts in its own table and mirrors them into Qt items, so
 * both must change together.
 */
#include "workbench/ui/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <algorithm>
#include <limits>

namespace sorvani {

QFont FormFont() {
  // The first narrow sans serif at hand; DejaVu Sans, wider than the
  // others, is taken condensed.
  static const QStringList kFamilies = {"Microsoft Sans Serif", "MS Sans Serif", "Arial",
                                        "Liberation Sans", "DejaVu Sans Condensed"};
  const QStringList available = QFontDatabase::families();
  QFont f;
  for (const QString& family : kFamilies) {
    if (available.contains(family)) {
      f.setFamily(family);
      break;
    }
  }
  // Reached with a DejaVu family, or when neither a listed family nor Qt's default is installed.
  // The condensed face is then requested as a stretch of the base family. An installed default of
  // another name is kept.
  if (!available.contains(f.family()) || f.family().startsWith("DejaVu")) {
    f.setFamily("DejaVu Sans");
    f.setStretch(QFont::Condensed);
  }
  f.setPixelSize(11);
  return f;
}

void SetOuterGeometry(QWidget* window, int left, int top, int width, int height) {
  window->move(left, top);
  // For a top-level window move() places the frame but resize() sets the client area, so only the
  // size is reduced: outer 306 x 240 becomes 298 x 213.
  window->resize(width - kFrameWidth, height - kFrameHeight);
}

// ---------------------------------------------------------------- TForm

TForm::TForm(QWidget* parent) : QDialog(parent) {
  setModal(true);
  setFont(FormFont());
}

// Return and Enter never reach QDialog, whose own default-button search would otherwise run; they
// are consumed even when no button can be pressed.
void TForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();  // no cancel button: Escape does nothing
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (defaultButton_ != nullptr && defaultButton_->isEnabled() &&
          defaultButton_->isVisible()) {
        defaultButton_->click();
      }
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// ---------------------------------------------------------------- TButton

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // Buttons inside a QDialog are auto-default unless told otherwise, and Enter could then press
  // one that was never registered with the form.
  setAutoDefault(false);
  setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter comes with the keypad modifier; it is Enter all the
  // same.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Accepted before click(), so the event is not touched again after the click's handlers have
    // run. The space bar takes the base class path below.
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

QLabel* MakeLabel(const QString& caption, QWidget* parent, int left, int top) {
  auto* label = new QLabel(caption, parent);
  label->move(left, top);
  // Measured with the font inherited from the parent, so the parent's font must be set before the
  // label is made.
  label->adjustSize();
  return label;
}

// ---------------------------------------------------------------- TSpinEdit

std::optional<int32_t> ParseInt32(const QString& text) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= n) return std::nullopt;
  int64_t v = 0;
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c.unicode() - '0');
    // Checked after each digit, so v cannot overflow 64 bits however long the text is. The limit
    // is one above the 32-bit maximum because the sign is not applied yet: "-2147483648" is valid,
    // while "2147483648" passes here and is refused by the final range test.
    if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(v);
}

TSpinEdit::TSpinEdit(int minValue, int maxValue, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  SetValue(minValue);
}

int TSpinEdit::Value() const {
  const auto v = ParseInt32(Text());
  return v ? *v : min_;
}

int TSpinEdit::CheckValue(int64_t v) const {
  // Takes 64 bits so that stepBy can add to any 32-bit value without overflow. std::clamp requires
  // min_ <= max_.
  return static_cast<int>(std::clamp<int64_t>(v, min_, max_));
}

void TSpinEdit::SetValue(int v) { SetText(QString::number(CheckValue(v))); }

QString TSpinEdit::Text() const { return lineEdit()->text(); }

void TSpinEdit::SetText(const QString& text) {
  lineEdit()->setText(text);
  update();
}

void TSpinEdit::stepBy(int steps) {
  // Steps from the typed number, then clamps: with bounds 1 to 100, a typed 500 stepped either way
  // becomes 100. Unreadable text counts as min_.
  SetValue(CheckValue(static_cast<int64_t>(Value()) + steps));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  StepEnabled e = StepNone;
  const int v = Value();
  if (v < max_) e |= StepUpEnabled;
  if (v > min_) e |= StepDownEnabled;
  return e;
}

bool TSpinEdit::IsAllowedChar(QChar c) const {
  if (c.isDigit() || c == '+' || c == '-') return true;
  const QString sep = QLocale().decimalPoint();
  return !sep.isEmpty() && c == sep[0];
}

// Looks at characters only, so "-" or "1-2" is acceptable while typing. It also covers pasted
// text, which the key filter does not see character by character.
QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
  for (const QChar c : input) {
    if (!IsAllowedChar(c)) return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Ctrl and Alt combinations skip the filter so that shortcuts such as copy and paste still reach
  // the base class.
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
  if (!command && text.size() == 1 && text[0].isPrint() && !IsAllowedChar(text[0])) {
    QApplication::beep();
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  const int v = Value();
  // Text that is no number reads as min_, which is in range, so it stays as typed.
  if (CheckValue(v) != v) SetValue(v);
}

// ---------------------------------------------------------------- TStringGrid

TStringGrid::TStringGrid(int colCount, int fixedCols, int fixedRows, int rowCount,
                         QWidget* parent)
    : QTableWidget(parent), cols_(colCount), fixedCols_(fixedCols), fixedRows_(fixedRows) {
  setColumnCount(cols_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);  // Tab leaves the grid for the next control
  setTextElideMode(Qt::ElideNone);  // a long number is cut at the cell's edge
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setVisible(fixedRows_ > 0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // ItemFor returns these header items for a fixed row without creating them, so they must exist
  // before any cell is written. All fixed rows map to this one header line, so only one can be
  // shown.
  for (int c = 0; c < cols_; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
  SetDefaultColWidth(64);
  SetRowCount(rowCount);
}

void TStringGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < cols_; ++c) setColumnWidth(c, width);
}

void TStringGrid::SetRowCount(int rows) {
  // At least one data row remains: with one fixed row, a request for 0 gives 2 rows. Rows that
  // survive keep their texts.
  rows = std::max(rows, fixedRows_ + 1);
  const int kept = std::min(RowCount(), rows);
  cells_.resize(static_cast<size_t>(rows), std::vector<QString>(static_cast<size_t>(cols_)));
  setRowCount(rows - fixedRows_);
  // The fixed cells of every row are shaded and out of the user's reach,
  // written or not.
  for (int r = std::max(kept, fixedRows_); r < rows; ++r) {
    for (int c = 0; c < fixedCols_ && c < cols_; ++c) ItemFor(c, r);
  }
  // With no current cell currentColumn() is -1, so this also selects a first cell; it is skipped
  // when all columns are fixed.
  if (currentColumn() < fixedCols_ && fixedCols_ < cols_) setCurrentCell(0, fixedCols_);
}

QString TStringGrid::Cells(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return QString();
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

QTableWidgetItem* TStringGrid::ItemFor(int col, int row) {
  if (row < fixedRows_) return horizontalHeaderItem(col);
  // Qt counts rows without the header and takes the row first: with one fixed row, column 2 of row
  // 3 is item(2, 2). Items are created on first use and owned by the table after setItem.
  const int r = row - fixedRows_;
  QTableWidgetItem* it = item(r, col);
  if (it == nullptr) {
    it = new QTableWidgetItem();
    if (col < fixedCols_) {
      it->setFlags(Qt::ItemIsEnabled);
      it->setBackground(palette().button());
      it->setForeground(palette().buttonText());
    } else {
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    setItem(r, col, it);
  }
  return it;
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  // Writes outside the table are dropped, so SetRowCount must come before filling new rows.
  if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return;
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
  ItemFor(col, row)->setText(text);
}

// ---------------------------------------------------------------- TWrapCheckBox

TWrapCheckBox::TWrapCheckBox(const QString& caption, QWidget* parent)
    : QWidget(parent), box_(new QCheckBox(this)), label_(new QLabel(caption, this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  label_->setWordWrap(true);
  label_->setBuddy(box_);
  layout->addWidget(box_, 0, Qt::AlignVCenter);
  layout->addWidget(label_, 1);
  setFocusProxy(box_);
}

bool TWrapCheckBox::Checked() const { return box_->isChecked(); }
void TWrapCheckBox::SetChecked(bool checked) { box_->setChecked(checked); }
QString TWrapCheckBox::Caption() const { return label_->text(); }

// A press on the text arrives here because a plain QLabel leaves it to its parent. click() rather
// than SetChecked makes it toggle and signal like a press on the box itself.
void TWrapCheckBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    box_->setFocus(Qt::MouseFocusReason);
    box_->click();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace sorvani
