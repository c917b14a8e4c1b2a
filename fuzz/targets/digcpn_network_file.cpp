// digcpn's files through its own load routine: each input is read once as
// a network file ("*.RED") and once as a pattern file. A refused file
// leaves the layer as it was; an accepted one, saved and read again, gives
// the same layer; and the operation mode's recognition runs on it.
#include <string>

#include "digcpn/core/class_layer.h"
#include "digcpn/core/network_file.h"
#include "fuzz/check.h"
#include "fuzz/samples.h"

namespace {

bool SameLayer(const digcpn::ClassLayer& a, const digcpn::ClassLayer& b) {
  return a.patterns == b.patterns && a.presented == b.presented &&
         a.block.weights == b.block.weights && a.block.patterns == b.block.patterns &&
         a.classCount == b.classCount && a.winningClass == b.winningClass &&
         a.classAge == b.classAge && a.hammingThreshold == b.hammingThreshold &&
         a.noiseCells == b.noiseCells && a.adaptationRate == b.adaptationRate;
}

std::string Saved(const digcpn::ClassLayer& L, bool network) {
  return network ? digcpn::FormatNetworkFile(L.block) : L.patterns.ToBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const digcpn::ClassLayer base = rn::fuzz::DigcpnSample();
  const std::string_view bytes = rn::fuzz::AsText(data, size);
  for (const bool network : {true, false}) {
    const char* name = network ? "rede.red" : "digitos.pad";
    digcpn::ClassLayer L = base;
    if (digcpn::TakeFileBytes(L, name, bytes) != digcpn::FileResult::Ok) {
      FUZZ_REQUIRE(SameLayer(L, base), "a refused file leaves the layer as it was");
      continue;
    }
    digcpn::ClassLayer again = L;
    FUZZ_REQUIRE(digcpn::TakeFileBytes(again, name, Saved(L, network)) == digcpn::FileResult::Ok,
                 "the program reads the file it writes");
    FUZZ_REQUIRE(SameLayer(again, L), "saved and read again: the same layer");
    for (int d = 0; d < digitkit::kDigitCount; ++d) {
      const digitkit::Pattern answer = digcpn::Recognise(L, L.patterns[d]);
      for (int8_t v : answer.cells) FUZZ_REQUIRE(v >= -1 && v <= 1, "an answer of whole cells");
    }
  }
  return 0;
}
