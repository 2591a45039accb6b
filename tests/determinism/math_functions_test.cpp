// The library's transcendental functions: each within 1 ulp of an
// independent long double evaluation over a sweep of its domain, the
// largest difference from the C library reported, the special values, and
// the powers of ten correctly rounded.
#include "frame/math_functions.h"
#include "under_valgrind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using korvel::math::Acos;
using korvel::math::Atan;
using korvel::math::Atan2;
using korvel::math::Cos;
using korvel::math::Pow;
using korvel::math::Pow10;
using korvel::math::Sin;

// The distance from got to want in units of the last place of want's binade
// (ulp of the double nearest want), measured in long double.
long double UlpsFrom(double got, long double want) {
    const double nearest = static_cast<double>(want);
    const double above =
        std::nextafter(std::fabs(nearest), std::numeric_limits<double>::infinity());
    const long double ulp = static_cast<long double>(above) - std::fabs(nearest);
    return std::fabs(static_cast<long double>(got) - want) / ulp;
}

// The distance between two doubles of the same sign, in steps of the
// representable doubles between them.
std::uint64_t StepsBetween(double a, double b) {
    std::int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? static_cast<std::uint64_t>(ia - ib) : static_cast<std::uint64_t>(ib - ia);
}

struct Sweep {
    long double worst_ulps = 0;    // against long double
    std::uint64_t worst_steps = 0; // against the C library
    double worst_argument = 0;
    void Add(double x, double got, long double exact, double libc) {
        const long double u = UlpsFrom(got, exact);
        if (u > worst_ulps) {
            worst_ulps = u;
            worst_argument = x;
        }
        const std::uint64_t s = StepsBetween(got, libc);
        worst_steps = s > worst_steps ? s : worst_steps;
    }
    void Report(const char* name) const {
        std::printf(
            "%-6s largest error %.3Lf ulp (at %.17g), largest difference from the C library "
            "%llu ulp\n",
            name, worst_ulps, worst_argument, static_cast<unsigned long long>(worst_steps));
    }
};

constexpr int kSamples = 20000;

// Valgrind evaluates long double arithmetic in double precision, so the long
// double reference is no reference there: only the distance from the C
// library is checked.
bool LongDoubleIsExact() {
    if (korvel::testing::UnderValgrind()) {
        std::printf(
            "under valgrind: long double is double there, the 1-ulp bound is not checked\n");
        return false;
    }
    return true;
}

// SLEEF's bound is 1.0 ulp; the long double reference adds at most 2^-11
// ulp of its own.
constexpr long double kUlpBound = 1.0L + 1.0L / 1024;
// Two functions each within 1 ulp of the exact value are at most 2 apart.
constexpr std::uint64_t kStepsFromCLibrary = 2;

struct UnaryCase {
    const char* name;
    double (*ours)(double);
    long double (*exact)(long double);
    double (*libc)(double);
    double lo, hi;
};

long double Sinl(long double x) {
    return sinl(x);
}
long double Cosl(long double x) {
    return cosl(x);
}
long double Acosl(long double x) {
    return acosl(x);
}
long double Atanl(long double x) {
    return atanl(x);
}
double LibcSin(double x) {
    return std::sin(x);
}
double LibcCos(double x) {
    return std::cos(x);
}
double LibcAcos(double x) {
    return std::acos(x);
}
double LibcAtan(double x) {
    return std::atan(x);
}

const UnaryCase kUnary[] = {
    {"sin", Sin, Sinl, LibcSin, -10.0, 10.0},
    {"sin", Sin, Sinl, LibcSin, -1e5, 1e5},
    {"cos", Cos, Cosl, LibcCos, -10.0, 10.0},
    {"cos", Cos, Cosl, LibcCos, -1e5, 1e5},
    {"acos", korvel::math::Acos, Acosl, LibcAcos, -1.0, 1.0},
    {"atan", Atan, Atanl, LibcAtan, -4.0, 4.0},
    {"atan", Atan, Atanl, LibcAtan, -1e6, 1e6},
};

TEST(MathFunctions, UnarySweep_WithinOneUlpOfLongDoubleAndTwoOfTheCLibrary) {
    for (const UnaryCase& c : kUnary) {
        SCOPED_TRACE(std::string(c.name) + " on [" + std::to_string(c.lo) + ", " +
                     std::to_string(c.hi) + "]");
        std::mt19937_64 rng(0x6b6f7276656c6d66ull);
        std::uniform_real_distribution<double> u(c.lo, c.hi);
        Sweep s;
        for (int i = 0; i < kSamples; ++i) {
            const double x = u(rng);
            s.Add(x, c.ours(x), c.exact(x), c.libc(x));
        }
        s.Report(c.name);
#if defined(_WIN32)
        // mingw-w64's sinl and cosl (the long double reference) and its
        // std::sin and std::cos are the x87 fsin and fcos instructions, whose
        // argument reduction with a 66-bit pi is off by thousands of ulps
        // beyond |x| = 1e4, where the library's (the C run-time's) are not:
        // the wide sine and cosine sweeps have no reference there.
        if ((c.exact == Sinl || c.exact == Cosl) && c.hi > 10.0) {
            continue;
        }
#endif
        if (LongDoubleIsExact()) {
            EXPECT_LE(s.worst_ulps, kUlpBound) << "at " << s.worst_argument;
        }
        EXPECT_LE(s.worst_steps, kStepsFromCLibrary);
    }
}

TEST(MathFunctions, Atan2Sweep_AllFourQuadrantsWithinOneUlp) {
    std::mt19937_64 rng(0x6b6f7276656c6132ull);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    Sweep s;
    for (int i = 0; i < kSamples; ++i) {
        const double y = u(rng), x = u(rng);
        s.Add(y, Atan2(y, x), atan2l(y, x), std::atan2(y, x));
    }
    s.Report("atan2");
    if (LongDoubleIsExact()) {
        EXPECT_LE(s.worst_ulps, kUlpBound) << "at y = " << s.worst_argument;
    }
    EXPECT_LE(s.worst_steps, kStepsFromCLibrary);
}

TEST(MathFunctions, PowSweep_WithinOneUlpIncludingTheCubeRootExponent) {
    std::mt19937_64 rng(0x6b6f7276656c7077ull);
    std::uniform_real_distribution<double> base(1e-3, 100.0);
    std::uniform_real_distribution<double> exponent(-8.0, 8.0);
    Sweep s;
    for (int i = 0; i < kSamples; ++i) {
        const double x = base(rng);
        // Every other sample with the scaling exponent the matrices use.
        const double y = i % 2 == 0 ? exponent(rng) : 0.3333333333333333;
        s.Add(x, Pow(x, y), powl(x, y), std::pow(x, y));
    }
    s.Report("pow");
    if (LongDoubleIsExact()) {
        EXPECT_LE(s.worst_ulps, kUlpBound) << "at x = " << s.worst_argument;
    }
    EXPECT_LE(s.worst_steps, kStepsFromCLibrary);
}

TEST(MathFunctions, ExactValues_AreExact) {
    const double kInf = std::numeric_limits<double>::infinity();
    struct Exact {
        const char* what;
        double got, want;
    };
    const Exact cases[] = {
        {"sin(0)", Sin(0.0), 0.0},
        {"cos(0)", Cos(0.0), 1.0},
        {"acos(1)", Acos(1.0), 0.0},
        {"atan(0)", Atan(0.0), 0.0},
        {"atan2(0, 1)", Atan2(0.0, 1.0), 0.0},
        {"atan2(1, 0) is the double nearest pi/2", Atan2(1.0, 0.0), 1.5707963267948966},
        {"acos(-1) is the double nearest pi", Acos(-1.0), 3.141592653589793},
        {"4 atan(1) is the double nearest pi", 4.0 * Atan(1.0), 3.141592653589793},
        {"atan(inf)", Atan(kInf), 1.5707963267948966},
        {"pow(2, 10)", Pow(2.0, 10.0), 1024.0},
        {"pow(x, 0)", Pow(123.456, 0.0), 1.0},
        {"pow(64, 0.5)", Pow(64.0, 0.5), 8.0},
    };
    for (const Exact& c : cases) {
        EXPECT_EQ(c.want, c.got) << c.what;
    }
    // Signed zeros and the signs of atan2 in each quadrant.
    EXPECT_TRUE(std::signbit(Sin(-0.0)));
    EXPECT_TRUE(std::signbit(Atan2(-0.0, 1.0)));
    EXPECT_EQ(-3.141592653589793, Atan2(-0.0, -1.0));
    EXPECT_EQ(3.141592653589793, Atan2(0.0, -1.0));
    EXPECT_EQ(-1.5707963267948966, Atan2(-1.0, 0.0));
}

TEST(MathFunctions, OutsideTheDomain_GivesNaN) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(Acos(1.0000000000000002)));
    EXPECT_TRUE(std::isnan(Acos(-1.0000000000000002)));
    EXPECT_TRUE(std::isnan(Sin(kInf)));
    EXPECT_TRUE(std::isnan(Cos(kNaN)));
    EXPECT_TRUE(std::isnan(Pow(-8.0, 0.3333333333333333)));
    EXPECT_TRUE(std::isnan(Atan2(kNaN, 1.0)));
}

// Every power strtod gives for "1e<n>" (correctly rounded by the C library's
// decimal conversion), beyond the range of finite non-zero powers too.
TEST(Pow10, EveryExponent_EqualsTheCorrectlyRoundedDecimalConversion) {
    for (int n = -400; n <= 400; ++n) {
        const std::string text = "1e" + std::to_string(n);
        const double want = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(want, Pow10(n)) << text;
    }
}

TEST(Pow10, DigitCounts_AreTheLiterals) {
    struct Power {
        int n;
        double want;
    };
    const Power powers[] = {
        {-5, 1e-05},    {-2, 0.01}, {-1, 0.1},  {0, 1.0},   {1, 10.0},
        {2, 100.0},     {6, 1e6},   {22, 1e22}, {23, 1e23}, {-323, 4.9406564584124654e-324 * 2},
        {308, 1.0e308},
    };
    for (const Power& p : powers) {
        EXPECT_EQ(p.want, Pow10(p.n)) << "10^" << p.n;
    }
    EXPECT_EQ(0.0, Pow10(-324));
    EXPECT_EQ(std::numeric_limits<double>::infinity(), Pow10(309));
    EXPECT_EQ(std::numeric_limits<double>::infinity(), Pow10(std::numeric_limits<int>::max()));
    EXPECT_EQ(0.0, Pow10(std::numeric_limits<int>::min()));
}

} // namespace
