// The border finding on the screen: the heading and the count of countries
// left to examine, one country after another, with Esc read between them.
#include <cstdint>

#include "hopmap/core/borders.h"
#include "hopmap/program.h"
#include "pc/crt.h"

namespace hopmap {

bool FindNeighbours(MapState& st) {
  ShowHeading(kBordersHeading, false);
  ArcBitmap bits;
  uint8_t last_key = ' ';
  const int n = st.countryCount;
  for (int v = n; v >= 1 && last_key != pc::key::Esc; --v) {
    ShowRemaining(v, false);
    ExamineCountry(v, n, st.countries, st.xScale, st.yScale, st.adjacency, bits);
    ShowRemaining(v, true);
    if (pc::KeyPressed()) last_key = pc::ReadKey();
  }
  ShowHeading(kBordersHeading, true);
  return last_key != pc::key::Esc;
}

}  // namespace hopmap
