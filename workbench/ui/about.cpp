/*
 * Builds a small fixed-size dialog entirely in its constructor: it centres the window, stacks
 * credit labels on a raised panel and wires the OK button to close it. Qt's parent links own the
 * widgets, so the stored pointers only give access.
 */
#include "workbench/ui/about.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>

namespace sorvani {

namespace {

QLabel* Line(QWidget* parent, const QString& text, int left, int top, int width,
             Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setGeometry(left, top, width, 18);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : TForm(parent) {
  setWindowTitle("Sobre");
  // This replaces all earlier flags, so Qt::Dialog must be among them for the box to stay a
  // separate window.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(298, 213);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    // The frame counts too: with 1920 x 1040 available from (0, 0), x is (1920 - 298 - 8) / 2 =
    // 807 and y is (1040 - 213 - 27) / 2 = 400.
    move(r.x() + (r.width() - 298 - kFrameWidth) / 2,
         r.y() + (r.height() - 213 - kFrameHeight) / 2);
  }

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(8, 8, 281, 161);

  // Leaves 8 pixels on each side; the split second row fills the same 265 as 205 + 60.
  const int w = 281 - 16;
  CreditLines.push_back(Line(Panel1, "Laboratório de Redes Neurais", 8, 10, w, Qt::AlignHCenter));
  CreditLines.push_back(
      Line(Panel1, "Curso de Redes Neurais Artificiais", 8, 36, w - 60, Qt::AlignLeft));
  CreditLines.push_back(Line(Panel1, "RNA-01", 8 + w - 60, 36, 60, Qt::AlignRight));
  const char* names[] = {"Ana Beatriz Moura", "Carlos Eduardo Lima", "Helena Prado Souza"};
  int top = 64;
  for (const char* name : names) {
    QLabel* label = Line(Panel1, QString::fromUtf8(name), 24, top, w - 16, Qt::AlignLeft);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(p);
    CreditLines.push_back(label);
    top += 20;
  }
  CreditLines.push_back(Line(Panel1, "Dezembro de 2026", 8, 134, w, Qt::AlignHCenter));

  OKButton = new TButton("OK", this);
  OKButton->setGeometry(111, 180, 75, 25);
  OKButton->setDefault(true);
  SetDefaultButton(OKButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { close(); });
}

}  // namespace sorvani
