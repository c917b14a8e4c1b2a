// hopmap in a window of the desktop.
#include "hopmap/program.h"
#include "pc/app.h"

int main() {
  return pc::RunInWindow("hopmap", [] { hopmap::MapColouringMain(); });
}
