// What every fuzz target shares: the entry point libFuzzer calls, and the
// check of a property, which ends the run with a message when it breaks
// (libFuzzer then keeps the input that broke it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace rn::fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz property broken: %s (%s:%d)\n", what, file, line);
  std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace rn::fuzz

#define FUZZ_REQUIRE(cond, what)                                  \
  do {                                                            \
    if (!(cond)) ::rn::fuzz::Broken(what, __FILE__, __LINE__);    \
  } while (0)
