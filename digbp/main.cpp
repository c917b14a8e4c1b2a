// digbp in a window of the desktop.
#include "digbp/program.h"
#include "pc/app.h"

int main() {
  return pc::RunInWindow("digbp", [] { digbp::MainProgram(); });
}
