// digcpn in a window of the desktop.
#include "digcpn/program.h"
#include "pc/app.h"

int main() {
  return pc::RunInWindow("digcpn", [] { digcpn::RunMainMenu(); });
}
