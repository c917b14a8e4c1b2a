// VELT in a window of the desktop.
#include "pc/app.h"
#include "velt/program.h"

int main() {
  return pc::RunInWindow("VELT", [] { velt::MainLoop(); });
}
