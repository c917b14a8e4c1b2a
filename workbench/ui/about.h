// The About box "Sobre": the credits on a raised panel and an OK button.
#pragma once

#include <vector>

#include "workbench/ui/controls.h"

class QFrame;
class QLabel;

namespace sorvani {

class TAboutBox : public TForm {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent);

  QFrame* Panel1 = nullptr;
  std::vector<QLabel*> CreditLines;  // the seven lines, top to bottom
  TButton* OKButton = nullptr;
};

}  // namespace sorvani
