// kohsim in a window of the desktop.
#include "kohsim/program.h"
#include "pc/app.h"

int main() {
  return pc::RunInWindow("kohsim", [] { kohsim::MainMenuLoop(); });
}
