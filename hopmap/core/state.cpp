/*
 * Clears the network's tables between maps and validates the typed country count.
 */
#include "hopmap/core/state.h"

#include "common/numform.h"

namespace hopmap {

void ClearTables(MapState& st) {
  st.weights.Clear();
  st.adjacency.Clear();
  st.neurons.Clear();
}

std::optional<uint8_t> ParseCountAnswer(std::string_view typed) {
  const std::optional<int64_t> v = rn::ParseInt(typed);
  if (!v) return std::nullopt;
  // The range test precedes the cast, so 256 cannot wrap to 0.
  if (*v == 0 || (*v >= 3 && *v <= kMaxCountries)) return static_cast<uint8_t>(*v);
  return std::nullopt;
}

}  // namespace hopmap
