#pragma once

// RN_GCC12_FALSE_RESTRICT(statement;) compiles the statement with GCC 12's -Wrestrict off.
// At -O3, GCC 12 reports overlapping copies from inside std::string's inlined code (a
// literal added to or assigned to a string) where nothing can overlap; GCC 13 no longer
// does. Wrap only a statement that it reports; every other compiler sees the plain statement.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define RN_GCC12_FALSE_RESTRICT(...)                                                   \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"") \
      __VA_ARGS__ _Pragma("GCC diagnostic pop")
#else
#define RN_GCC12_FALSE_RESTRICT(...) __VA_ARGS__
#endif
