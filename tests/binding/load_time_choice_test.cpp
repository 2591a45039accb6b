// The mechanism behind the exports chosen at load, on an export of the
// test's own: the slot holds the resolver's answer once the program has
// loaded, and a call that finds the slot not yet filled (a call from an
// initialiser that runs first) takes the first-call path, which must pass
// every argument on untouched: six integer and eight vector registers and
// the stack.
#include "frame/load_time_choice.h"

#include <gtest/gtest.h>

#if KORVEL_CHOSEN_AT_LOAD

namespace {

int gResolverCalls = 0;
volatile double gSink = 0;

// Each argument weighted by its own power of two, so that a lost, swapped
// or clobbered argument changes the sum; every term and sum is exact.
extern "C" double WeightedSum(int a, double x, long b, double y, int c, double z, long d, double w,
                              int e, double v, long f, double u, double t, double s, int g,
                              double r, double q) {
    return a * 1.0 + b * 2.0 + c * 4.0 + d * 8.0 + e * 16.0 + f * 32.0 + g * 64.0 + x * 128.0 +
           y * 256.0 + z * 512.0 + w * 1024.0 + v * 2048.0 + u * 4096.0 + t * 8192.0 + s * 16384.0 +
           r * 32768.0 + q * 65536.0;
}

} // namespace

// Counts its calls, and overwrites every argument register on the way (a
// call with other arguments, through a pointer the compiler cannot see
// through), as any resolver may.
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_test_choose_weighted_sum() {
    ++gResolverCalls;
    double (*volatile clobber)(int, double, long, double, int, double, long, double, int, double,
                               long, double, double, double, int, double, double) = &WeightedSum;
    gSink = clobber(-9, -9.5, -9, -9.5, -9, -9.5, -9, -9.5, -9, -9.5, -9, -9.5, -9.5, -9.5, -9,
                    -9.5, -9.5);
    return korvel::detail::Address(&WeightedSum);
}

extern "C" double korvel_test_weighted_sum(int, double, long, double, int, double, long, double,
                                           int, double, long, double, double, double, int, double,
                                           double);
KORVEL_EXPORT_CHOSEN_AT_LOAD("korvel_test_weighted_sum", "korvel_test_choose_weighted_sum");

// The export's slot and its first-call path, by their assembler names.
extern "C" korvel::detail::AnyFunction
    korvel_test_weighted_sum_slot __asm__("korvel_test_weighted_sum.korvel_kernel");
extern "C" void korvel_test_weighted_sum_first() __asm__("korvel_test_weighted_sum.korvel_first");

namespace {

// 1 + 2*2 + 3*4 + 4*8 + 5*16 + 6*32 + 7*64, then 0.5 * 128 + ... + 4.5 * 65536.
constexpr double kWant = 1 + 4 + 12 + 32 + 80 + 192 + 448 + 0.5 * 128 + 1.0 * 256 + 1.5 * 512 +
                         2.0 * 1024 + 2.5 * 2048 + 3.0 * 4096 + 3.5 * 8192 + 4.0 * 16384 +
                         4.5 * 32768 + 5.0 * 65536;

double CallWithEveryArgument() {
    return korvel_test_weighted_sum(1, 0.5, 2, 1.0, 3, 1.5, 4, 2.0, 5, 2.5, 6, 3.0, 3.5, 4.0, 7,
                                    4.5, 5.0);
}

TEST(LoadTimeChoice, SlotHoldsTheKernelOnceLoaded) {
    EXPECT_EQ(1, gResolverCalls) << "asked once, while the program loaded";
    EXPECT_EQ(korvel::detail::Address(&WeightedSum), korvel_test_weighted_sum_slot);
    EXPECT_EQ(kWant, CallWithEveryArgument());
    EXPECT_EQ(1, gResolverCalls);
}

TEST(LoadTimeChoice, FirstCallPath_AsksTheResolverAndPassesEveryArgumentOn) {
    const int before = gResolverCalls;
    korvel_test_weighted_sum_slot = &korvel_test_weighted_sum_first;
    EXPECT_EQ(kWant, CallWithEveryArgument());
    EXPECT_EQ(before + 1, gResolverCalls);
    EXPECT_EQ(korvel::detail::Address(&WeightedSum), korvel_test_weighted_sum_slot);
    EXPECT_EQ(kWant, CallWithEveryArgument());
    EXPECT_EQ(before + 1, gResolverCalls) << "the second call goes straight to the kernel";
}

} // namespace

#else

TEST(LoadTimeChoice, NotUsedOnThisTarget) {
    GTEST_SKIP() << "exports are chosen at load only on x86-64 ELF";
}

#endif
