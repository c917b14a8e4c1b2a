/*
 * Pins the generator to exact numbers: the seed steps by one linear congruential formula, draws
 * are scaled from the new seed, and a clock time is packed into a start seed. A change of
 * constant, order or width shows up as a different literal.
 */
#include "common/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, FirstDrawsBelow1000FromSeedZero) {
  rn::Random r;
  std::vector<uint32_t> got;
  for (int i = 0; i < 10; ++i) got.push_back(r.Below(1000));
  // The values fit floor(seed * 1000 / 2^32), taken after the step: seed 1 gives 0, then seed
  // 134775814 gives 31.
  EXPECT_EQ(got, (std::vector<uint32_t>{0, 31, 861, 202, 272, 671, 318, 161, 372, 425}));
}

TEST(Random, SeedSequenceAndRealDraw) {
  rn::Random r;
  // seed := seed * 134775813 + 1 (mod 2^32)
  EXPECT_EQ(r.Below(1), 0u);
  EXPECT_EQ(r.Seed(), 1u);
  EXPECT_DOUBLE_EQ(r.Real(), 134775814.0 / 4294967296.0);
  EXPECT_EQ(r.Seed(), 134775814u);
  r.SetSeed(0xFFFFFFFFu);
  r.Below(5);
  // The expected product is formed in 64 bits and cut to 32 only at the end, which is the wrap
  // modulo 2^32.
  EXPECT_EQ(r.Seed(), static_cast<uint32_t>(0xFFFFFFFFull * 134775813ull + 1ull));
}

TEST(Random, DrawsStayInRange) {
  rn::Random r(12345);
  for (int i = 0; i < 10000; ++i) {
    EXPECT_LT(r.Below(7), 7u);
    const double x = r.Real();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_EQ(r.Below(0), 0u);
  // The largest seed gives the largest draw, still below n.
  rn::Random top(1298181734u);  // 1298181734 * 134775813 + 1 = 2^32 - 1 (mod 2^32)
  EXPECT_EQ(top.Below(1000), 999u);
  EXPECT_EQ(top.Seed(), 0xFFFFFFFFu);
}

TEST(ClockSeed, Table) {
  struct Case {
    unsigned h, m, s, c;
    uint32_t seed;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0u},
      {0, 1, 0, 0, 1u},
      {1, 0, 0, 0, 256u},
      {0, 0, 0, 1, 65536u},
      {0, 0, 1, 0, 16777216u},
      {12, 34, 56, 78, 944639010u},   // (56*256+78)*65536 + 12*256+34
      {23, 59, 59, 99, 996349755u},   // (59*256+99)*65536 + 23*256+59
  };
  for (const Case& c : cases) EXPECT_EQ(rn::ClockSeed(c.h, c.m, c.s, c.c), c.seed) << c.h << ":" << c.m << ":" << c.s << "." << c.c;
}

}  // namespace
