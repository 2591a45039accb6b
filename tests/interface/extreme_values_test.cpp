// Robustness sweep of the whole exported interface with extreme values.
//
// Every exported function and member is called with arguments drawn from a
// pool of extreme values (signed zeros, the unit values, the thresholds the
// library compares against and their neighbours, the smallest denormal, the
// smallest normal, huge values, the largest finite value, the infinities and
// NaN, in double and in float), integer parameters from a pool of small and
// extreme values, and seeded random values. Each double sweep runs the
// ordinary arguments, every pool value in every argument position with the
// others ordinary, every position set to the same pool value, and seeded
// random combinations.
//
// Built with the address and undefined-behaviour sanitizers (no recovery),
// any undefined behaviour, out-of-bounds access or leak aborts the program,
// so a passing run shows that no input reaches one. The checks here are only
// the cheap invariants that hold for every input: predicates answer 0 or 1
// (and 0 for a NaN operand where the headers say so), functions that fail
// leave their result arrays empty and their outputs untouched, inputs that
// are only read stay unchanged, indices never reach memory outside the
// object, and the containers raise their exceptions as documented. No
// arithmetic result is asserted.
#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#if defined(_WIN32)
// <windef.h>, which the library's records come from on Windows, defines near
// and far as empty macros (old pointer qualifiers); these tests name points so.
#undef near
#undef far
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the address sanitizer through __has_feature and GCC through
// __SANITIZE_ADDRESS__, hence the two routes to one macro. The __has_feature call sits in its own
// nested #if because a preprocessor without it could not parse the expression, even behind a
// defined() test on the same line.
#define KORVEL_EXTREME_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_EXTREME_SANITIZED 1
#endif
#if defined(KORVEL_EXTREME_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// ---------------------------------------------------------------------------
// Value pools

constexpr std::uint32_t kSeed = 0x5eed2024u;
// Random combinations per sweep: half drawn freely, half ordinary arguments
// with one to three positions replaced.
constexpr int kRandomCombos = 2000;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Doubles, with the float extremes widened exactly so that the float types
// receive them unchanged.
const std::vector<double>& DoublePool() {
    // Built on the first call and shared by reference afterwards. The order of the values matters
    // beyond this function: Draw picks elements by position, so inserting or moving an entry
    // changes the random cases that follow from a given seed.
    static const std::vector<double> pool = [] {
        // Thresholds come with the adjacent double, so a comparison written with < and one written
        // with <= take different branches on at least one entry. Both zeros and both signs of NaN
        // are listed because SameBits tells them apart although == does not.
        std::vector<double> p = {
            +0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 1e-6, std::nextafter(1e-6, 0.0),
            std::nextafter(1e-6, 1.0), -1e-6, 1e-5, std::nextafter(1e-5, 0.0), 1e-12,
            std::nextafter(1e-12, 0.0), -1e-12, 1e-8, 0.001, std::nextafter(1.0, 0.0),
            std::nextafter(1.0, 2.0), std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::denorm_min(), DBL_MIN, -DBL_MIN, 1e300, -1e300, 1e308,
            -1e308, DBL_MAX, -DBL_MAX, kInf, -kInf, kNaN, -kNaN,
            // The bounds of the conversion to 32-bit window coordinates.
            2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0,
            std::nextafter(-2147483649.0, 0.0), std::nextafter(2147483648.0, 0.0),
            4.0 * std::atan(1.0),
            // Float extremes.
            static_cast<double>(std::numeric_limits<float>::denorm_min()),
            static_cast<double>(FLT_MIN), static_cast<double>(FLT_MAX),
            -static_cast<double>(FLT_MAX), static_cast<double>(1e-6f),
            static_cast<double>(std::nextafter(1e-6f, 0.0f)),
            static_cast<double>(std::nextafter(1e-6f, 1.0f)), static_cast<double>(1e-12f),
            static_cast<double>(1e30f), static_cast<double>(-1e30f)};
        return p;
    }();
    return pool;
}

// Where long has 32 bits, LONG_MIN and LONG_MAX repeat the INT_MIN and INT_MAX entries. The
// duplicates only rerun a case, since the loops over this pool do not depend on distinct values.
const long kLongPool[] = {0, 1, 2, 3, 4, -1, INT_MIN, INT_MAX, LONG_MIN, LONG_MAX};
const int kIntPool[] = {0, 1, 2, 3, 4, -1, INT_MIN, INT_MAX};
const unsigned long kBitsPool[] = {0ul,
                                   1ul,
                                   2ul,
                                   4ul,
                                   0x10ul,
                                   0x20ul,
                                   0x30ul,
                                   0xFFul,
                                   0xFFFFul,
                                   0x10000ul,
                                   0x10017ul,
                                   0xFFFFFFul,
                                   0xFFFFFFFFul,
// Bit 32 exists only in a 64-bit unsigned long (Linux; Windows' is 32-bit).
#if ULONG_MAX > 0xFFFFFFFFul
                                   0x100000000ul,
#endif
                                   static_cast<unsigned long>(INT_MAX),
                                   static_cast<unsigned long>(INT_MIN),
                                   static_cast<unsigned long>(LONG_MAX),
                                   static_cast<unsigned long>(LONG_MIN),
                                   ULONG_MAX};

// A double narrowed to float without leaving float's range: magnitudes above
// FLT_MAX become infinite (the IEEE rounding of the values that matter here).
float ToFloat(double d) {
    // NaN has to be sorted out first, because it fails both range comparisons below and would
    // reach the final cast with its payload. Here it becomes the standard quiet NaN of float.
    if (std::isnan(d)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Casting a double beyond float's range is undefined in C++, so the magnitude is tested before
    // the cast. 1e300 returns infinity here and -1e308 returns minus infinity below, while a tiny
    // value such as 1e-300 is within range and simply rounds to zero in the cast.
    if (d > static_cast<double>(FLT_MAX)) {
        return kInfF;
    }
    if (d < -static_cast<double>(FLT_MAX)) {
        return -kInfF;
    }
    return static_cast<float>(d);
}

// Seeded draws: pool values, moderate values, magnitudes spread over the
// whole exponent range, arbitrary bit patterns, and small multiples of 1/2.
class Draw {
public:
    // The engine's sequence is fixed by the standard for a given seed, so a failing case comes
    // back on the next run. The uniform distributions used below are not specified to that degree,
    // so another standard library may produce different moderate and wide-range values.
    explicit Draw(std::uint32_t seed) : rng_(seed) {}

    double Double() {
        const std::vector<double>& pool = DoublePool();
        // Three of the seven outcomes take a pool value, and the remaining four kinds get one
        // outcome apiece. A draw is therefore a pool value with a probability of about 3/7, and a
        // case with many arguments nearly always mixes pool values with others.
        switch (rng_() % 7) {
        case 0:
        case 1:
        case 2:
            return pool[rng_() % pool.size()];
        case 3:
            return std::uniform_real_distribution<double>(-10.0, 10.0)(rng_);
        case 4: {
            // The exponent range keeps the power finite and nonzero: 10^-323 is still a denormal,
            // and 10^308 lies below DBL_MAX. The exponent is drawn in its own statement, before
            // the sign, so the two uses of the engine have a fixed order.
            const double e = std::uniform_real_distribution<double>(-323.0, 308.0)(rng_);
            return (rng_() % 2 ? 1.0 : -1.0) * std::pow(10.0, e);
        }
        case 5: {
            // Copying the bytes reinterprets the 64 random bits as a double without breaking the
            // aliasing rules. This route can yield NaNs with unusual payloads, infinities and
            // denormals that the other branches do not produce.
            const std::uint64_t bits = Bits64();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        default:
            // The cast to int comes before the subtraction because the engine returns an unsigned
            // number, which would wrap below zero. A remainder of 0 gives -3.0, 6 gives 0.0 and 12
            // gives 3.0. So few distinct values make equal components, parallel vectors and
            // singular matrices likely.
            return (static_cast<int>(rng_() % 13) - 6) * 0.5;
        }
    }

    long Long() {
        if (rng_() % 2) {
            return kLongPool[rng_() % (sizeof kLongPool / sizeof kLongPool[0])];
        }
        const std::uint64_t bits = Bits64();
        long l;
        // The copy takes as many bytes as long has, so on a 64-bit long the whole random pattern
        // is used. Half of all calls leave above with a pool value and never reach this line.
        std::memcpy(&l, &bits, sizeof l);
        return l;
    }

    unsigned long Bits() {
        if (rng_() % 2) {
            return kBitsPool[rng_() % (sizeof kBitsPool / sizeof kBitsPool[0])];
        }
        return static_cast<unsigned long>(Bits64());
    }

    std::uint32_t Next() { return rng_(); }

private:
    // Two draws in a fixed order: high half first.
    std::uint64_t Bits64() {
        // The two draws are separate statements because the operands of | have no fixed evaluation
        // order. Written as one expression, the halves could swap from one compiler to another and
        // the seeded cases with them.
        const std::uint64_t high = rng_();
        const std::uint64_t low = rng_();
        return (high << 32) | low;
    }

    std::mt19937 rng_;
};

// ---------------------------------------------------------------------------
// The case being run, printed with a failed expectation and, under the
// sanitizers, before the program dies.

struct CurrentCase {
    // The string is only pointed to, not owned. The callers in this program hand in literals or
    // static constants, which outlive any report, including one printed while the process is
    // dying.
    const char* family = "";
    int count = 0;
    // The capacity matches the static_assert in Run, which copies its arguments here without a
    // further check. Only the first count elements belong to the current case; later ones may be
    // left from a wider sweep.
    double args[64] = {};
    // Tests driven by integers store their current index, axis, colour or size here instead of
    // filling args. Some pack two numbers into it, such as n * 100 + m in the random solver
    // systems.
    long index = 0;
};
// This has to be a global because the sanitizer's death callback receives no arguments. Run and
// the integer-driven tests write it before they call the library, and Describe and ExpectInside
// read it when something fails.
CurrentCase g_case;

// Seventeen significant digits are enough to recover a double exactly, so a printed case can be
// pasted back as input. The longest output, such as -1.7976931348623157e+308, has 24 characters,
// and with the separator it stays well within the 64-byte buffer.
std::string Describe() {
    std::ostringstream out;
    out << g_case.family << " args (";
    char buffer[64];
    for (int i = 0; i < g_case.count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.17g", i ? ", " : "", g_case.args[i]);
        out << buffer;
    }
    out << ") index " << g_case.index;
    return out.str();
}

#if defined(KORVEL_EXTREME_SANITIZED)
// The sanitizer stops the process from inside the failing operation, so no test expectation gets
// to report it. This callback prints the case recorded in g_case, which still describes the call
// that was running.
void PrintCaseOnDeath() {
    std::fprintf(stderr, "\nextreme-values case: %s\n", Describe().c_str());
}
#endif

// Called at the start of the sweeps and of the tests that loop over their own cases, since a test
// filter may run just one of them. Registering again merely replaces the callback with the same
// one. Without a sanitizer the body is empty, so callers need no condition of their own.
void WatchForDeath() {
#if defined(KORVEL_EXTREME_SANITIZED)
    __sanitizer_set_death_callback(PrintCaseOnDeath);
#endif
}

template <std::size_t N>
using Args = std::array<double, N>;

// Ordinary arguments: moderate, distinct and without structure, so vectors
// are not parallel and matrices not singular.
template <std::size_t N>
Args<N> Ordinary() {
    // The sine breaks up any regular pattern, and the second factor runs through 1, 2, 3, 4, so
    // magnitudes stay at or below 4. The first four values are about 0.84, 1.39, -1.69 and -3.69.
    // The array is the same on each call, so two sweeps of equal width share their ordinary case.
    Args<N> a{};
    for (std::size_t i = 0; i < N; ++i) {
        a[i] = std::sin(1.0 + 1.37 * static_cast<double>(i)) * (1.0 + static_cast<double>(i % 4));
    }
    return a;
}

template <std::size_t N, class Body>
void Run(const char* family, const Args<N>& a, Body& body) {
    // The case is recorded before body runs, so a crash inside the library reports the arguments
    // that caused it. The body is taken by non-const reference so that a lambda or a plain
    // function can be called repeatedly without a copy per case.
    static_assert(N <= 64, "the recorded case holds 64 arguments");
    g_case.family = family;
    g_case.count = static_cast<int>(N);
    std::memcpy(g_case.args, a.data(), N * sizeof(double));
    body(a);
}

// Drives body with the ordinary arguments, each pool value in each position,
// all positions at one pool value, and seeded random combinations.
template <std::size_t N, class Body>
void SweepDoubles(const char* family, Body body) {
    // The pool has 51 values, so a sweep of N arguments runs 1 + 51N + 51 + 2000 cases. For the 22
    // arguments of the planar tuples that makes 1 + 1122 + 51 + 2000 = 3174 calls of body. Adding
    // a pool value adds N + 1 cases to each sweep.
    WatchForDeath();
    const Args<N> ordinary = Ordinary<N>();
    Run(family, ordinary, body);
    for (std::size_t pos = 0; pos < N; ++pos) {
        for (double v : DoublePool()) {
            Args<N> a = ordinary;
            a[pos] = v;
            Run(family, a, body);
        }
    }
    // One value everywhere produces the degenerate shapes that single replacements miss: two
    // points coincide, two directions are parallel, boxes have no extent and matrices are
    // singular. With v = 0 the directions are null vectors as well.
    for (double v : DoublePool()) {
        Args<N> a;
        a.fill(v);
        Run(family, a, body);
    }
    // The generator is local and its seed depends only on N, so a sweep's random cases do not
    // change with the order of the tests or with which of them are selected. Two sweeps with the
    // same N see the same cases.
    Draw draw(kSeed + static_cast<std::uint32_t>(N));
    for (int k = 0; k < kRandomCombos / 2; ++k) {
        Args<N> a;
        for (double& x : a) {
            x = draw.Double();
        }
        Run(family, a, body);
    }
    for (int k = 0; k < kRandomCombos / 2; ++k) {
        Args<N> a = ordinary;
        // One to three replacements are made, but the positions are drawn independently and may
        // coincide, so fewer arguments can end up changed. Most operands stay moderate, which lets
        // a call get past early rejections and reach the arithmetic behind them with one extreme
        // value.
        const int replaced = 1 + static_cast<int>(draw.Next() % 3);
        for (int r = 0; r < replaced; ++r) {
            a[draw.Next() % N] = draw.Double();
        }
        Run(family, a, body);
    }
}

// ---------------------------------------------------------------------------
// Invariants

template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing memory instead of values makes the check strict: a NaN equals itself, and 0.0
    // differs from -0.0. An == comparison would report an untouched NaN as changed and miss a
    // flipped zero. It only makes sense for trivially copyable types, and any padding is compared
    // too.
    static_assert(std::is_trivially_copyable<T>::value, "compared as plain memory");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The parameter is a list of double so that float components can be passed as well; widening float
// to double keeps NaN a NaN and is not a narrowing conversion inside braces.
bool AnyNaN(std::initializer_list<double> values) {
    for (double v : values) {
        if (std::isnan(v)) {
            return true;
        }
    }
    return false;
}

// A predicate answers 1 or 0; 0 when an operand is NaN, where that is
// documented.
void ExpectFlag(long r, const char* what, bool nanOperand = false) {
    // The parameter is long so that int and other integer results pass through unaltered. The
    // expectations are non-fatal, so one bad answer is reported with its arguments and the sweep
    // continues. Callers pass nanOperand only for members whose answer to NaN is fixed.
    EXPECT_TRUE(r == 0 || r == 1) << what << " returned " << r << " for " << Describe();
    if (nanOperand) {
        EXPECT_EQ(r, 0) << what << " with a NaN operand, " << Describe();
    }
}

// A collinearity verdict is 1, -1 or 0; 0 with a NaN operand.
void ExpectVerdict(long r, const char* what, bool nanOperand) {
    EXPECT_TRUE(r == 0 || r == 1 || r == -1) << what << " returned " << r << " for " << Describe();
    if (nanOperand) {
        EXPECT_EQ(r, 0) << what << " with a NaN operand, " << Describe();
    }
}

// NormalizeSelf returns 0 exactly when it left the vector as it was.
template <class V, class L>
void ExpectNormalizeSelf(const V& before, const char* what) {
    // Works on a copy, so the caller's vector can be used again. Only one direction is tested: a
    // zero result requires the bits to be unchanged. A NaN length does not equal zero, so it leads
    // to no demand on the vector.
    V v(before);
    const L length = v.NormalizeSelf();
    if (length == 0) {
        EXPECT_TRUE(SameBits(v, before))
            << what << " returned 0 but changed the vector, " << Describe();
    }
}

// Out of the 32-bit range, and for NaN, a window coordinate is INT32_MIN.
void ExpectWindowCoordinate(double d, LONG converted, const char* what) {
    // The condition is written as a negated range so that NaN, which fails both comparisons,
    // counts as outside. The open bounds follow truncation toward zero: -2147483648.5 still
    // truncates to a representable value and is not checked, while 2147483648.0 must give
    // INT32_MIN.
    if (!(d > -2147483649.0 && d < 2147483648.0)) {
        EXPECT_EQ(converted, INT32_MIN) << what << " of " << d << ", " << Describe();
    }
}

// The address of a component lies inside the object.
template <class Object, class Component>
void ExpectInside(const Object& object, const Component* p, const char* what) {
    // The addresses are compared as bytes, and the end of the component counts as well as its
    // start. In a 16-byte object holding doubles, offsets 0 and 8 pass, while offset 16 fails
    // because 16 + 8 exceeds 16.
    const auto* first = reinterpret_cast<const unsigned char*>(&object);
    const auto* at = reinterpret_cast<const unsigned char*>(p);
    EXPECT_TRUE(at >= first && at + sizeof(Component) <= first + sizeof(Object))
        << what << " reached outside the object for index " << g_case.index;
}

// Raises E by pointer: f() is run, E* caught and released; any other
// exception escapes to the test.
template <class E, class F>
bool Raises(F&& f) {
    // The exceptions are thrown as pointers, so the handler catches E* and calls Delete to give
    // the object back. Returning a bool lets callers state both outcomes in one expectation:
    // raised for a bad argument, and not raised for a good one.
    try {
        f();
    } catch (E* e) {
        e->Delete();
        return true;
    }
    return false;
}

// Sentinel outputs that no computation here yields.
constexpr double kSentinel = -1.2345678901234567e-77;
// The components differ in sign, and the spatial ones also in size, so a function that writes only
// one component, or swaps two, still changes the bits that SameBits compares.
const ixCoord2d kSentinel2d(kSentinel, -kSentinel);
const ixCoord3d kSentinel3d(kSentinel, -kSentinel, 2.0 * kSentinel);
const ixVec3d kSentinelVec3d(kSentinel, -kSentinel, 2.0 * kSentinel);

// ---------------------------------------------------------------------------
// Probes that publish the protected arithmetic of the tuples.

template <class T>
struct Probe : T {
    // The using declarations re-export the inherited members as public ones, which a derived class
    // may do for protected members. The constructor copies a tuple into the base part, so the
    // in-place operations alter the probe and not the original.
    explicit Probe(const T& t) : T(t) {}
    using T::Add;
    using T::AddToSelf;
    using T::Div;
    using T::DivSelf;
    using T::Mul;
    using T::Scale;
    using T::ScaleSelf;
    using T::Sub;
    using T::SubFromSelf;
};

// The planar and spatial tuple families of one precision, with the names
// their checks report.
template <class Real, int Dims>
struct TupleFamily;

// The primary template is declared without a definition, so asking for a precision or dimension
// other than the four listed here fails to compile. The call bodies get their types from here and
// never spell them out.
template <>
struct TupleFamily<double, 2> {
    using Tuple = ixTuple2d;
    using Vec = ixVec2d;
    using Coord = ixCoord2d;
    static constexpr const char* kFamily = "planar double tuples";
    static constexpr const char* kTuple = "ixTuple2d";
    static constexpr const char* kVec = "ixVec2d";
};

template <>
struct TupleFamily<float, 2> {
    using Tuple = ixTuple2f;
    using Vec = ixVec2f;
    using Coord = ixCoord2f;
    static constexpr const char* kFamily = "planar float tuples";
    static constexpr const char* kTuple = "ixTuple2f";
    static constexpr const char* kVec = "ixVec2f";
};

template <>
struct TupleFamily<double, 3> {
    using Tuple = ixTuple3d;
    using Vec = ixVec3d;
    using Coord = ixCoord3d;
    static constexpr const char* kFamily = "spatial double tuples";
    static constexpr const char* kTuple = "ixTuple3d";
    static constexpr const char* kVec = "ixVec3d";
};

template <>
struct TupleFamily<float, 3> {
    using Tuple = ixTuple3f;
    using Vec = ixVec3f;
    using Coord = ixCoord3f;
    static constexpr const char* kFamily = "spatial float tuples";
    static constexpr const char* kTuple = "ixTuple3f";
    static constexpr const char* kVec = "ixVec3f";
};

// Returns a temporary string. Callers use its c_str() inside the same call expression, and the
// temporary lives until that expression ends; keeping the pointer for later would leave it
// dangling.
std::string Named(const char* type, const char* member) {
    return std::string(type) + "::" + member;
}

// The two private exported members, reached through an explicit
// instantiation (exempt from access checks).
struct Box2dScaleAboutCorner {
    using Type = ixBox2d& (ixBox2d::*)(double, int);
};
// The tag carries the exact member-pointer type, which also selects the overload: for the box tag
// above, the ScaleAbout taking an int and not the one taking a point.
struct Mtx4dDeterminant3 {
    using Type = double (ixMtx4d::*)() const;
};
template <class Tag>
struct PrivateMember {
    // Tests fetch the private member through this slot, since they may not name the member
    // themselves. It stays null until the matching ReachPrivate instance has been constructed.
    static typename Tag::Type pointer;
};
// A null pointer is a constant initializer, so this value is in place before any constructor runs.
// That matters because the order of dynamic initialization among template statics is not fixed,
// and a later reset would erase the stored address.
template <class Tag>
typename Tag::Type PrivateMember<Tag>::pointer = nullptr;
template <class Tag, typename Tag::Type Member>
struct ReachPrivate {
    // The constructor does the real work: creating the static instance copies the template
    // argument, the address of the private member, into the slot of its tag before the tests
    // start.
    ReachPrivate() { PrivateMember<Tag>::pointer = Member; }
    static ReachPrivate instance;
};
template <class Tag, typename Tag::Type Member>
ReachPrivate<Tag, Member> ReachPrivate<Tag, Member>::instance;
// An explicit instantiation also instantiates the static member, which is what causes the
// constructor to run. Without these two lines the slots would stay null and the tests that use
// them would stop at their first assertion.
template struct ReachPrivate<Box2dScaleAboutCorner, &ixBox2d::ScaleAbout>;
template struct ReachPrivate<Mtx4dDeterminant3, &ixMtx4d::Determinant3>;

} // namespace

// ===========================================================================
// Tuples of two and three components in double and single precision: every
// member of the tuple, vector and point classes, the protected arithmetic
// included, and their matrix products. One body per dimension serves both
// precisions; the members only one precision has are called for it alone.
// The float tuples take the components, scalar and tolerance narrowed to
// float (the float extremes are in the pool exactly).

namespace {

template <class Real>
Real Narrow(double d) {
    // The branch is chosen at compile time. The double version returns its argument untouched, NaN
    // payload included, and only the float version goes through the range checks of ToFloat.
    if constexpr (std::is_same<Real, double>::value) {
        return d;
    } else {
        return ToFloat(d);
    }
}

// Arguments: this (0, 1), other (2, 3), scalar 4, tolerance 5, matrix 6..21
// (the 3x3 matrix is elements 6..14).
template <class Real>
void PlanarTupleCalls(const Args<22>& a) {
    using Family = TupleFamily<Real, 2>;
    using Tuple = typename Family::Tuple;
    using Vec = typename Family::Vec;
    using Coord = typename Family::Coord;
    constexpr bool kDouble = std::is_same<Real, double>::value;
    const char* const tuple = Family::kTuple;
    const char* const vec = Family::kVec;

    // Only the components, the scalar and the tolerance are narrowed. The matrices below keep the
    // full doubles in both precisions, so a float tuple still meets values such as 1e300 in a
    // product.
    const Real r[4] = {Narrow<Real>(a[0]), Narrow<Real>(a[1]), Narrow<Real>(a[2]),
                       Narrow<Real>(a[3])};
    const Tuple t0(r[0], r[1]);
    const Tuple t1(r[2], r[3]);
    const Real s = Narrow<Real>(a[4]);
    const Real tol = Narrow<Real>(a[5]);
    const float ftol = ToFloat(a[5]);
    const ixMtx3d m3(&a[6]);
    const ixMtx4d m4(&a[6]);
    // The flags are computed from the narrowed values, which are what the tuples really hold.
    // ToFloat maps NaN to NaN and turns large values into infinities, so an overflow never counts
    // as a NaN operand.
    const bool nan0 = AnyNaN({r[0], r[1]});
    const bool nan01 = AnyNaN({r[0], r[1], r[2], r[3]});

    {
        Tuple t(&r[0]);
        t.set(r[2], r[3]);
        if constexpr (kDouble) {
            // Reloading from a brings t back to the values of t0, which is then compared with t1.
            // In the float branch t still holds t1 from the previous set and is compared with t0,
            // so both branches compare the same pair.
            t.set(&a[0]);
            ExpectFlag(t == t1, Named(tuple, "operator==").c_str(), nan01);
        } else {
            ExpectFlag(t == t0, Named(tuple, "operator==").c_str(), nan01);
        }
    }
    ExpectFlag(t0.IsEqualWithinTol(t1, tol), Named(tuple, "IsEqualWithinTol").c_str(),
               nan01 || std::isnan(tol));
    // This member takes its tolerance as a float in both precisions, hence ftol and not tol. Only
    // the tuple itself is an operand, so NaN in the other tuple must not influence the
    // expectation, and nan0 is used.
    ExpectFlag(t0.IsNullWithinTol(ftol), Named(tuple, "IsNullWithinTol").c_str(),
               nan0 || std::isnan(ftol));
    ExpectVerdict(t0.IsColinear(t1, tol), Named(tuple, "IsColinear").c_str(),
                  nan01 || std::isnan(tol));
    {
        Tuple t(t0);
        t.CleanToTol(tol);
    }
    {
        // The first four calls leave the probe as it is and discard their results; the next four
        // change it one after another. By the time Mul runs, the components may therefore have
        // overflowed or become NaN even if the original arguments were finite.
        Probe<Tuple> p(t0);
        p.Add(t1);
        p.Sub(t1);
        p.Scale(s);
        p.Div(s);
        p.AddToSelf(t1);
        p.SubFromSelf(t1);
        p.ScaleSelf(s);
        p.DivSelf(s);
        double rx = 0.0, ry = 0.0;
        // Mul writes the product to its output arguments and returns a pointer. The expectation
        // compares addresses, namely the matrix's row with index 2, so NaN elements in that row do
        // not make it fail.
        EXPECT_EQ(p.Mul(m3, rx, ry), m3[2]);
    }
    if constexpr (kDouble) {
        Tuple t(t0);
        const CPoint point = t;
        const CSize size = t;
        // The raw arguments can be compared directly because this branch exists only for double,
        // where Narrow has changed nothing. Values within the 32-bit range are converted too, but
        // no result is demanded for them.
        ExpectWindowCoordinate(a[0], point.x, "operator CPoint");
        ExpectWindowCoordinate(a[1], point.y, "operator CPoint");
        ExpectWindowCoordinate(a[0], size.cx, "operator CSize");
        ExpectWindowCoordinate(a[1], size.cy, "operator CSize");
    }

    const Vec v0(t0);
    Vec v1(t1);
    {
        // Results are thrown away, since these calls are made to see whether the arithmetic runs
        // without undefined behaviour. The compound operators work on the same v in sequence, so
        // an overflow in one step feeds an infinity or NaN into the next.
        Vec v(v0);
        v + v1;
        v - v1;
        -v;
        static_cast<void>(v * s);
        v / s;
        static_cast<void>(v * m3);
        v += v1;
        v -= v1;
        v *= s;
        v /= s;
        v *= m3;
        if constexpr (kDouble) {
            v *= m4;
        } else {
            v.Length();
            v.LengthSq();
            v.Normalize();
        }
    }
    v0.Dot(v1);
    if constexpr (kDouble) {
        {
            // The vector is copied first and compared bit for bit afterwards, which also notices a
            // change from 0.0 to -0.0 or a change in a NaN that an ordinary comparison would
            // overlook.
            const Vec before(v1);
            v0.SignZCross(v1);
            EXPECT_TRUE(SameBits(v1, before)) << "SignZCross changed its argument, " << Describe();
        }
        Vec v(v0);
        v.Perp();
        v.PerpSelf();
        v.Length();
        v.LengthSq();
        v.Normalize();
        const ixVec3d spatial = v;
        static_cast<void>(spatial);
    }
    ExpectNormalizeSelf<Vec, Real>(v0, Named(vec, "NormalizeSelf").c_str());
    v0.AngleBetween(v1);
    v0.CosineAngleBetween(v1);
    ExpectFlag(v0.IsPerp(v1, tol), Named(vec, "IsPerp").c_str(), nan01 || std::isnan(tol));
    {
        Vec v(v0);
        // SameDir receives the unnarrowed double tolerance in both precisions, so the NaN test
        // looks at a[5] and not at tol.
        ExpectFlag(v.SameDir(v1, a[5]), Named(vec, "SameDir").c_str(), nan01 || std::isnan(a[5]));
    }

    const Coord c0(t0);
    const Coord c1(t1);
    {
        // The point is built from a scalar and a vector and then overwritten with c0, so that
        // constructor is exercised without affecting what follows. From the first += on, the
        // operations accumulate in c.
        Coord c(s, v1);
        c = c0;
        c + v1;
        c - v1;
        c - c1;
        if constexpr (kDouble) {
            static_cast<void>(c * s);
        }
        static_cast<void>(c * m3);
        c += v1;
        c -= v1;
        if constexpr (kDouble) {
            c *= s;
        }
        c *= m3;
        if constexpr (kDouble) {
            c *= m4;
        }
        c.MulNormalize(m3);
        if constexpr (kDouble) {
            const ixCoord3d spatial = c;
            static_cast<void>(spatial);
        }
    }
    if constexpr (kDouble) {
        c0.DistPtPt(c1);
        c0.DistSqrPtPt(c1);
    }
}

// Arguments: this (0..2), other (3..5), scalar 6, tolerance 7, matrix 8..23.
template <class Real>
void SpatialTupleCalls(const Args<24>& a) {
    using Family = TupleFamily<Real, 3>;
    using Tuple = typename Family::Tuple;
    using Vec = typename Family::Vec;
    using Coord = typename Family::Coord;
    constexpr bool kDouble = std::is_same<Real, double>::value;
    const char* const tuple = Family::kTuple;
    const char* const vec = Family::kVec;

    // The narrowed components lie in one array so that a tuple can also be constructed from a
    // pointer to them. Elements 0 to 2 form the first operand and 3 to 5 the second.
    Real r[6];
    for (int i = 0; i < 6; ++i) {
        r[i] = Narrow<Real>(a[static_cast<std::size_t>(i)]);
    }
    const Tuple t0(r[0], r[1], r[2]);
    const Tuple t1(r[3], r[4], r[5]);
    const Real s = Narrow<Real>(a[6]);
    const Real tol = Narrow<Real>(a[7]);
    const float ftol = ToFloat(a[7]);
    const ixMtx4d m4(&a[8]);
    const bool nan0 = AnyNaN({r[0], r[1], r[2]});
    const bool nan01 = nan0 || AnyNaN({r[3], r[4], r[5]});

    {
        Tuple t(&r[0]);
        t.set(r[3], r[4], r[5]);
        if constexpr (kDouble) {
            t.set(&a[0]);
            ExpectFlag(t == t1, Named(tuple, "operator==").c_str(), nan01);
        } else {
            ExpectFlag(t == t0, Named(tuple, "operator==").c_str(), nan01);
        }
    }
    ExpectFlag(t0.IsEqualWithinTol(t1, tol), Named(tuple, "IsEqualWithinTol").c_str(),
               nan01 || std::isnan(tol));
    ExpectFlag(t0.IsNullWithinTol(ftol), Named(tuple, "IsNullWithinTol").c_str(),
               nan0 || std::isnan(ftol));
    ExpectVerdict(t0.IsColinear(t1, tol), Named(tuple, "IsColinear").c_str(),
                  nan01 || std::isnan(tol));
    {
        Tuple t(t0);
        t.CleanToTol(tol);
    }
    {
        Probe<Tuple> p(t0);
        p.Add(t1);
        p.Sub(t1);
        p.Scale(s);
        p.Div(s);
        p.AddToSelf(t1);
        p.SubFromSelf(t1);
        p.ScaleSelf(s);
        p.DivSelf(s);
        double rx = 0.0, ry = 0.0, rz = 0.0;
        // As in the planar body, the result is compared as an address: for the 4x4 matrix the row
        // with index 3.
        EXPECT_EQ(p.Mul(m4, rx, ry, rz), m4[3]);
    }

    // The lambda is called on the spot, which lets v0 be const while its construction depends on
    // the precision. A variable declared inside an if constexpr branch would go out of scope at
    // the end of that branch.
    const Vec v0 = [&] {
        if constexpr (kDouble) {
            return Vec(&a[0]);
        } else {
            return Vec(t0);
        }
    }();
    const Vec v1(t1);
    {
        Vec v(v0);
        v + v1;
        v - v1;
        -v;
        static_cast<void>(v * s);
        v / s;
        static_cast<void>(v * m4);
        v += v1;
        v -= v1;
        v *= s;
        v /= s;
        v *= m4;
        v.Cross(v1);
        v.Length();
        v.LengthSq();
        v.Normalize();
        if constexpr (kDouble) {
            const ixVec2d planar = v;
            static_cast<void>(planar);
        }
    }
    v0.Dot(v1);
    ExpectNormalizeSelf<Vec, Real>(v0, Named(vec, "NormalizeSelf").c_str());
    v0.AngleBetween(v1);
    v0.CosineAngleBetween(v1);
    ExpectFlag(v0.IsPerp(v1, tol), Named(vec, "IsPerp").c_str(), nan01 || std::isnan(tol));
    {
        Vec v(v0);
        ExpectFlag(v.SameDir(v1, a[7]), Named(vec, "SameDir").c_str(), nan01 || std::isnan(a[7]));
    }

    const Coord c0 = [&] {
        if constexpr (kDouble) {
            return Coord(&a[0]);
        } else {
            return Coord(t0);
        }
    }();
    const Coord c1(t1);
    {
        Coord c(s, v1);
        c = c0;
        c + v1;
        c - v1;
        c - c1;
        if constexpr (kDouble) {
            static_cast<void>(c * s);
        }
        static_cast<void>(c * m4);
        c += v1;
        c -= v1;
        if constexpr (kDouble) {
            c *= s;
        }
        c *= m4;
        c.MulNormalize(m4);
        if constexpr (kDouble) {
            const ixCoord2d planar = c;
            static_cast<void>(planar);
        }
    }
    if constexpr (kDouble) {
        c0.DistPtPt(c1);
        c0.DistSqrPtPt(c1);
        // The point c1 and the direction v0 define the plane. The direction is used as it comes,
        // so it may be a null vector, have infinite components or be far from unit length.
        c0.SignedDistPlane(c1, v0);
        c0.DistPlane(c1, v0);
    }
}

// The fixture holds no state. It exists so that each body is instantiated once per precision, with
// the matching TupleFamily chosen through TypeParam.
template <class Real>
class ExtremeValuesTuples : public ::testing::Test {};

struct PrecisionName {
    template <class Real>
    static std::string GetName(int) {
        // The answer depends only on the type, and the index is ignored, so the test names read
        // ExtremeValuesTuples/Double and ExtremeValuesTuples/Float and do not shift if the type
        // list is reordered.
        return std::is_same<Real, double>::value ? "Double" : "Float";
    }
};

using Precisions = ::testing::Types<double, float>;

} // namespace

TYPED_TEST_SUITE(ExtremeValuesTuples, Precisions, PrecisionName);

TYPED_TEST(ExtremeValuesTuples, Planar) {
    // The width must equal the layout given above the body: 2 + 2 components, a scalar, a
    // tolerance and 16 matrix elements make 22. A different number does not compile, because the
    // body takes an array of exactly that length.
    SweepDoubles<22>(TupleFamily<TypeParam, 2>::kFamily, PlanarTupleCalls<TypeParam>);
}

TYPED_TEST(ExtremeValuesTuples, Spatial) {
    SweepDoubles<24>(TupleFamily<TypeParam, 3>::kFamily, SpatialTupleCalls<TypeParam>);
}

// Four-component vectors. Arguments: this (0..3), other (4..7), scalar 8,
// tolerance 9, matrix 10..25.
TEST(ExtremeValuesTuples, FourComponent) {
    SweepDoubles<26>("four-component vectors", [](const Args<26>& a) {
        const ixVec4d v0(&a[0]);
        const ixVec4d v1(a[4], a[5], a[6], a[7]);
        const double s = a[8];
        const double tol = a[9];
        const ixMtx4d m4(&a[10]);
        const bool nan01 = AnyNaN({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]});

        {
            // Built empty and filled through set, so v equals v0 before the comparison with v1.
            // The expression results are dropped, and the compound operators then carry their
            // outcome forward within v.
            ixVec4d v;
            v.set(a[0], a[1], a[2], a[3]);
            ExpectFlag(v == v1, "ixVec4d::operator==", nan01);
            v + v1;
            v - v1;
            -v;
            static_cast<void>(v * s);
            v / s;
            static_cast<void>(v * m4);
            v += v1;
            v -= v1;
            v *= s;
            v /= s;
            v *= m4;
            v.Length();
            v.LengthSq();
            v.Normalize();
        }
        v0.Dot(v1);
        ExpectNormalizeSelf<ixVec4d, double>(v0, "ixVec4d::NormalizeSelf");
        v0.AngleBetween(v1);
        v0.CosineAngleBetween(v1);
        ExpectVerdict(v0.IsColinear(v1, tol), "ixVec4d::IsColinear", nan01 || std::isnan(tol));
        ExpectFlag(v0.IsEqualWithinTol(v1, tol), "ixVec4d::IsEqualWithinTol",
                   nan01 || std::isnan(tol));
        ExpectFlag(v0.IsPerp(v1, tol), "ixVec4d::IsPerp", nan01 || std::isnan(tol));
        {
            ixVec4d v(v0);
            ExpectFlag(v.SameDir(v1, tol), "ixVec4d::SameDir", nan01 || std::isnan(tol));
        }
        {
            Probe<ixVec4d> p(v0);
            p.Add(v1);
            p.Sub(v1);
            p.Scale(s);
            p.Div(s);
            p.AddToSelf(v1);
            p.SubFromSelf(v1);
            p.ScaleSelf(s);
            p.DivSelf(s);
            double r[4];
            // The four outputs are uninitialized on purpose of nothing but receiving the product;
            // their values are not read afterwards.
            p.Mul(m4, r[0], r[1], r[2], r[3]);
            // The outputs may be the vector's own components.
            p.Mul(m4, p.x, p.y, p.z, p.w);
        }
    });
}

// ===========================================================================
// Indices, axes, colours and other integer parameters: every value of the
// integer pools and random values. No index reaches memory outside the
// object; the objects are on the heap, so an access beyond them is reported.

TEST(ExtremeValuesIndices, TuplesMatricesAndBoxes) {
    WatchForDeath();
    // Resetting the record drops arguments left behind by an earlier sweep. A failure in this test
    // then reports an empty argument list and the index, which is the only input that varies here.
    g_case = CurrentCase();
    g_case.family = "indices";
    std::vector<long> indices(std::begin(kLongPool), std::end(kLongPool));
    Draw draw(kSeed);
    for (int k = 0; k < 200; ++k) {
        indices.push_back(draw.Long());
    }
    for (long i : indices) {
        g_case.index = i;
        {
            // A new heap object is created for each index, so writes made with one index cannot
            // hide the effect of the next. The address is checked before the element is written,
            // and since that expectation is non-fatal, a stray write still happens and is left to
            // the address sanitizer.
            auto t = std::make_unique<ixTuple2d>(1.0, 2.0);
            ExpectInside(*t, &(*t)[i], "ixTuple2d::operator[]");
            (*t)[i] = kNaN;
            // The const reference selects the const overload of the index operator, which is a
            // separate function and so needs its own call with the same index.
            const ixTuple2d& ct = *t;
            static_cast<void>(ct[i]);
        }
        {
            auto t = std::make_unique<ixTuple2f>(1.0f, 2.0f);
            ExpectInside(*t, &(*t)[i], "ixTuple2f::operator[]");
            (*t)[i] = kInfF;
            const ixTuple2f& ct = *t;
            static_cast<void>(ct[i]);
        }
        {
            auto t = std::make_unique<ixTuple3d>(1.0, 2.0, 3.0);
            ExpectInside(*t, &(*t)[i], "ixTuple3d::operator[]");
            (*t)[i] = kNaN;
            const ixTuple3d& ct = *t;
            static_cast<void>(ct[i]);
        }
        {
            auto t = std::make_unique<ixTuple3f>(1.0f, 2.0f, 3.0f);
            ExpectInside(*t, &(*t)[i], "ixTuple3f::operator[]");
            (*t)[i] = kInfF;
            const ixTuple3f& ct = *t;
            static_cast<void>(ct[i]);
        }
        {
            auto v = std::make_unique<ixVec4d>(1.0, 2.0, 3.0, 4.0);
            ExpectInside(*v, &(*v)[i], "ixVec4d::operator[]");
            (*v)[i] = kNaN;
            const ixVec4d& cv = *v;
            static_cast<void>(cv[i]);
        }
        {
            auto m = std::make_unique<ixMtx3d>();
            // The row pointer and the three doubles of that row.
            ExpectInside(*m, &(*m)[i][0], "ixMtx3d::operator[]");
            // The first and last element of the row are checked, which bounds the row as a whole.
            // A row pointer that started inside the object but too close to its end would pass the
            // first check and fail this one.
            ExpectInside(*m, &(*m)[i][2], "ixMtx3d::operator[]");
            (*m)[i][1] = kNaN;
            const ixMtx3d& cm = *m;
            ExpectInside(*m, &cm[i][2], "ixMtx3d::operator[] const");
            m->get_row(i);
            m->get_column(i);
            // The setters get the same out-of-range indices as the getters, with non-finite
            // values. If such an index led outside the object, this would be a heap write beyond
            // the allocation and would be reported.
            m->set_row(i, ixVec2d(kInf, kNaN));
            m->set_column(i, ixVec2d(-kInf, kNaN));
        }
        {
            auto m = std::make_unique<ixMtx4d>();
            ExpectInside(*m, &(*m)[i][0], "ixMtx4d::operator[]");
            ExpectInside(*m, &(*m)[i][3], "ixMtx4d::operator[]");
            (*m)[i][3] = kNaN;
            const ixMtx4d& cm = *m;
            ExpectInside(*m, &cm[i][3], "ixMtx4d::operator[] const");
            m->get_row(i);
            m->get_column(i);
            m->set_row(i, ixVec3d(kInf, kNaN, -0.0));
            m->set_column(i, ixVec3d(-kInf, kNaN, DBL_MAX));
        }
        {
            auto b = std::make_unique<ixBox2d>(0.0, 1.0, 0.0, 1.0);
            // The second box has a NaN bound and infinite ones, so the axis test compares values
            // that have no order as well as an unbounded interval. It is copied first to show that
            // the call only reads it.
            auto other = std::make_unique<ixBox2d>(kNaN, 2.0, -kInf, kInf);
            b->get_min(i);
            b->get_max(i);
            b->get_range(i);
            b->set_min(i, kNaN);
            b->set_max(i, -kInf);
            const ixBox2d before = *other;
            ExpectFlag(b->Intersects(i, *other), "ixBox2d::Intersects(axis)");
            EXPECT_TRUE(SameBits(*other, before)) << "Intersects changed its argument";
        }
        {
            auto b = std::make_unique<ixBox3d>(0.0, 1.0, 0.0, 1.0, 0.0, 1.0);
            b->get_min(i);
            b->get_max(i);
            b->get_range(i);
            b->set_min(i, kNaN);
            b->set_max(i, kInf);
        }
    }
    // The mirror axis of a matrix, an int.
    std::vector<int> axes(std::begin(kIntPool), std::end(kIntPool));
    for (int k = 0; k < 100; ++k) {
        // The unsigned draw is converted to int, so about half of these axes are negative.
        // Together with the pool, they give FlipMirror the valid numbers, close misses and values
        // far away from both.
        axes.push_back(static_cast<int>(draw.Next()));
    }
    for (int axis : axes) {
        g_case.index = axis;
        auto m = std::make_unique<ixMtx4d>();
        (*m)[0][0] = kNaN;
        (*m)[2][2] = -kInf;
        m->FlipMirror(axis);
    }
    // Colours: every bit of an unsigned long.
    for (int k = 0; k < 300; ++k) {
        const unsigned long colour = draw.Bits();
        // The mask keeps the low 31 bits so that the number fits a 32-bit long. The printed index
        // is therefore shortened for larger patterns: 0x100000010 appears as 16.
        g_case.index = static_cast<long>(colour & 0x7FFFFFFFul);
        ixVec3d v(kNaN, kNaN, kNaN);
        v.SetFromClrRef(colour);
    }
    for (unsigned long colour : kBitsPool) {
        ixVec3d v;
        v.SetFromClrRef(colour);
    }
}

// ===========================================================================
// The 3x3 matrix. Arguments: m (0..8), b (9..17), point or vector (18, 19),
// scalar, angle or tolerance 20.

TEST(ExtremeValuesMatrices, Planar) {
    SweepDoubles<21>("ixMtx3d", [](const Args<21>& a) {
        const ixMtx3d m(&a[0]);
        const ixMtx3d b(&a[9]);
        // The point and the vector share two arguments, and s serves as a scale, an angle and a
        // tolerance in turn. The sweep stays at 21 positions that way, and an extreme value in one
        // of them reaches several members.
        const ixCoord2d c(a[18], a[19]);
        const ixVec2d v(a[18], a[19]);
        const double s = a[20];

        ixMtx3d identity;
        ixMtx3d scale(s);
        ixMtx3d rotation(c, s);
        ExpectFlag(m == b, "ixMtx3d::operator==");
        static_cast<void>(m * b);
        {
            ixMtx3d x(m);
            // After the product with another matrix, the matrix is multiplied by itself. Source
            // and destination are then the same object, which would spoil the result if elements
            // were overwritten while still needed.
            x *= b;
            x *= x;
        }
        static_cast<void>(m * v);
        {
            ixMtx3d adj;
            m.Adjoint(adj);
        }
        m.Determinant();
        {
            ixMtx3d x(m);
            // The inversion runs on a copy, so m is available for comparison. A result of exactly
            // zero means that nothing was inverted and the bits must match; a NaN or nonzero
            // result leads to no check.
            if (x.Invert() == 0.0) {
                EXPECT_TRUE(SameBits(x, m))
                    << "Invert returned 0 but changed the matrix, " << Describe();
            }
        }
        m.Transpose();
        // The matrix predicates are held to an answer of 0 or 1 only. No NaN flag is passed, so an
        // answer of 1 is accepted here even when an element is NaN.
        ExpectFlag(m.IsEqualWithinTol(b, s), "ixMtx3d::IsEqualWithinTol");
        ExpectFlag(m.IsIdentity(), "ixMtx3d::IsIdentity");
        ExpectFlag(m.IsHomogenous(), "ixMtx3d::IsHomogenous");
        ExpectFlag(m.IsMirrored(), "ixMtx3d::IsMirrored");
        ExpectFlag(m.IsOrthogonal(), "ixMtx3d::IsOrthogonal");
        ExpectFlag(m.IsOrthonormal(), "ixMtx3d::IsOrthonormal");
        ExpectFlag(scale.IsOrthonormal(), "ixMtx3d::IsOrthonormal");
        ExpectFlag(rotation.IsOrthonormal(), "ixMtx3d::IsOrthonormal");
        m.Promote4D();
        m.translation();
        m.scaling();
        {
            ixMtx3d x(m);
            // The setters run one after another on the same copy and overwrite parts of each
            // other's work. The final MakeIdentity then starts from a matrix that may be full of
            // infinities and NaNs.
            x.set_translation(v);
            x.set_scaling(v);
            x.set_row(1, v);
            x.set_column(0, v);
            x.get_row(2);
            x.get_column(1);
            x.MakeIdentity();
            ExpectFlag(x.IsIdentity(), "ixMtx3d::IsIdentity");
        }
        static_cast<void>(identity);
    });
}

// The 4x4 matrix's members. Arguments: m (0..15), b (16..31), vector
// (32..34), scalar or tolerance 35.
TEST(ExtremeValuesMatrices, SpatialMembers) {
    // The assertion is fatal, so the test ends here if the static registration has not filled the
    // slot. Going on would call a member function through a null pointer in the first case.
    ASSERT_NE(PrivateMember<Mtx4dDeterminant3>::pointer, nullptr);
    SweepDoubles<36>("ixMtx4d members", [](const Args<36>& a) {
        const ixMtx4d m(&a[0]);
        const ixMtx4d b(&a[16]);
        const ixVec3d v(&a[32]);
        // This vector takes the first three elements of b as its components. The sharing saves
        // arguments, and it means that an extreme element of b also reaches the setters that
        // receive w.
        const ixVec3d w(&a[16]);
        const double s = a[35];
        const auto determinant3 = PrivateMember<Mtx4dDeterminant3>::pointer;

        ixMtx4d scale(s);
        ixMtx4d translation(v);
        ExpectFlag(m == b, "ixMtx4d::operator==");
        static_cast<void>(m * b);
        {
            ixMtx4d x(m);
            x *= b;
            x *= x;
        }
        static_cast<void>(m * v);
        {
            ixMtx4d adj;
            m.Adjoint(adj);
        }
        m.Determinant();
        (m.*determinant3)();
        {
            ixMtx4d x(m);
            if (x.Invert() == 0.0) {
                EXPECT_TRUE(SameBits(x, m))
                    << "Invert returned 0 but changed the matrix, " << Describe();
            }
        }
        m.Transpose();
        ExpectFlag(m.IsEqualWithinTol(b, s), "ixMtx4d::IsEqualWithinTol");
        ExpectFlag(m.IsIdentity(), "ixMtx4d::IsIdentity");
        ExpectFlag(m.IsHomogenous(), "ixMtx4d::IsHomogenous");
        ExpectFlag(m.IsMirrored(), "ixMtx4d::IsMirrored");
        ExpectFlag(m.IsOrthogonal(), "ixMtx4d::IsOrthogonal");
        ExpectFlag(m.IsOrthonormal(), "ixMtx4d::IsOrthonormal");
        ExpectFlag(scale.IsOrthonormal(), "ixMtx4d::IsOrthonormal");
        ExpectFlag(translation.IsOrthonormal(), "ixMtx4d::IsOrthonormal");
        m.diagonal();
        m.translation();
        m.scaling();
        {
            ixVec3d x, y, z;
            m.rotation(x, y, z);
        }
        {
            ixMtx4d x(m);
            x.set_diagonal(v);
            x.set_translation(v);
            x.set_scaling(s);
            x.set_rotation(v, w, v);
            x.set_row(0, v);
            x.set_column(3, w);
            x.get_row(1);
            x.get_column(2);
        }
        {
            ixMtx4d x(m);
            x.setall(v, w, v, w, s);
            // The decomposition is read twice: from a matrix assembled by setall, and from m as it
            // came in, which need not be a rotation with a scale and translation at all.
            ixVec3d ax, ay, az, t;
            double scaling = 0.0;
            x.getall(ax, ay, az, t, scaling);
            ixMtx4d y(m);
            y.getall(ax, ay, az, t, scaling);
        }
        {
            ixMtx4d x(m);
            // The three mirrors and the mirror about a plane build on each other in x. The plane's
            // normal w is used as given, so it may have zero length or non-finite components.
            x.FlipMirror(0);
            x.FlipMirror(1);
            x.FlipMirror(2);
            x.MirrorAboutPlane(ixCoord3d(v), w);
            x.MakeIdentity();
            ExpectFlag(x.IsIdentity(), "ixMtx4d::IsIdentity");
            x.MakeDefault();
        }
        {
            // Exactly sixteen doubles on the heap, so a write past the last row or column lands
            // outside the allocation and is reported. On the stack it might hit a neighbouring
            // variable unnoticed.
            std::unique_ptr<double[][4]> out(new double[4][4]);
            m.GetData(out.get());
        }
        static_cast<void>(m * korvel::ScaleCm2M());
        static_cast<void>(korvel::ScaleM2Cm() * m);
    });
}

// The 4x4 constructions: frames, rotations about a line and alignments.
// Arguments: p (0..2), d (3..5), q (6..8), e (9..11), angle 12.
TEST(ExtremeValuesMatrices, SpatialConstructions) {
    SweepDoubles<13>("ixMtx4d constructions", [](const Args<13>& a) {
        const ixCoord3d p(&a[0]);
        const ixVec3d d(&a[3]);
        const ixCoord3d q(&a[6]);
        const ixVec3d e(&a[9]);
        const double angle = a[12];

        // When the sweep sets all arguments to one value, d and e are equal and thus parallel, and
        // p and q coincide. The frames and alignments then have no direction to tell them apart,
        // and with zero no direction at all.
        ixMtx4d frameFromVector(ixVec3d(p), d, e);
        ixMtx4d frameFromPoint(p, d, e);
        ixMtx4d rotation(p, d, angle);
        ixMtx4d alignment(p, d, q, e);
        ixMtx4d turn(p, e, angle);
        ixMtx4d reverse(q, e, p, d);
        ExpectFlag(alignment.IsOrthonormal(), "ixMtx4d::IsOrthonormal");
        ExpectFlag(rotation.IsMirrored(), "ixMtx4d::IsMirrored");
        static_cast<void>(frameFromVector);
        static_cast<void>(frameFromPoint);
        static_cast<void>(turn);
        static_cast<void>(reverse);
    });
}

// Quaternion and unit conversions of the 4x4 matrix and its release.
// Arguments: quaternion (0..3), matrix (4..19), factor 20.
TEST(ExtremeValuesMatrices, Conversions) {
    SweepDoubles<21>("matrix conversions", [](const Args<21>& a) {
        ixVec4d q(&a[0]);
        ixMtx4d m(&a[4]);
        const double f = a[20];
        {
            const ixMtx4d before(m);
            auto out = std::make_unique<ixVec4d>();
            // The output goes to a heap object of its own, so a write beyond the quaternion is
            // caught, and the matrix is compared afterwards with the copy taken before.
            EyeMatToQuat(m, out.get());
            EXPECT_TRUE(SameBits(m, before)) << "EyeMatToQuat changed the matrix, " << Describe();
        }
        {
            auto out = std::make_unique<ixMtx4d>();
            EyeQuatToMat(q, out.get());
        }
        {
            // With a non-null third argument, neither matrix is written.
            auto x = std::make_unique<ixMtx4d>(m);
            auto out = std::make_unique<ixMtx4d>(&a[4]);
            (*out)[0][0] = kSentinel;
            // The copy is taken after the sentinel has been stored, so it records the marked
            // state. Overwriting any element with the converted matrix would show up in the
            // comparison, which covers both objects for both directions.
            const ixMtx4d outBefore(*out);
            KernelToSysTransConversion(x.get(), f, out.get());
            EXPECT_TRUE(SameBits(*x, m) && SameBits(*out, outBefore)) << Describe();
            SysToKernelTransConversion(x.get(), f, out.get());
            EXPECT_TRUE(SameBits(*x, m) && SameBits(*out, outBefore)) << Describe();
        }
        {
            auto x = std::make_unique<ixMtx4d>(m);
            // With a null third argument the conversion works in place on x. The factor 1.0 is the
            // one case with a known outcome, an unchanged matrix; the reverse conversion below
            // then starts from the already converted one.
            KernelToSysTransConversion(x.get(), f, nullptr);
            if (f == 1.0) {
                EXPECT_TRUE(SameBits(*x, m)) << "a factor of 1 changed the matrix";
            }
            SysToKernelTransConversion(x.get(), f, nullptr);
        }
        // The function takes ownership of the matrix made by new, so nothing else deletes it here.
        // A missing release would be reported as a leak, a double one as an invalid free. The null
        // on the next line has to be accepted as well.
        DeleteiMtx4d(new ixMtx4d(m));
        DeleteiMtx4d(nullptr);
    });
}

// ===========================================================================
// Rotations in each of their three forms. Arguments: a (0..2), b (3..5),
// angle 6, Euler angles (7..9). A Get operation of another form writes
// nothing, and the matrix is written only for the axis-and-angle form.

namespace {

void ExpectRotationGets(ixRot3d& r) {
    // The type code decides which getter may answer: 1 for GetEuler, 2 for GetAlign, and 3 for
    // GetAxis, GetAngle and GetMatrix. All of them are called whatever the code is, with outputs
    // preset to sentinels, so a getter that answers for a foreign form gives itself away.
    const std::int16_t type = r.GetType();
    EXPECT_TRUE(type == 1 || type == 2 || type == 3) << "type " << type << ", " << Describe();
    {
        double x = kSentinel, y = kSentinel, z = kSentinel;
        r.GetEuler(&x, &y, &z);
        // Nothing is asked of the values when the form does match, because with extreme inputs no
        // particular result can be expected. The check is only about writes that should not have
        // happened.
        if (type != 1) {
            EXPECT_TRUE(SameBits(x, kSentinel) && SameBits(y, kSentinel) && SameBits(z, kSentinel))
                << "GetEuler wrote for type " << type;
        }
    }
    {
        ixVec3d first(kSentinelVec3d), second(kSentinelVec3d);
        r.GetAlign(&first, &second);
        if (type != 2) {
            EXPECT_TRUE(SameBits(first, kSentinelVec3d) && SameBits(second, kSentinelVec3d))
                << "GetAlign wrote for type " << type;
        }
    }
    {
        ixVec3d axis(kSentinelVec3d);
        // There are two overloads of GetAxis. This one takes a reference and reports through its
        // result whether the form matched; the one below takes two pointers, so its behaviour can
        // be seen only from the outputs.
        const int got = r.GetAxis(axis);
        EXPECT_EQ(got, type == 3 ? 1 : 0);
        if (type != 3) {
            EXPECT_TRUE(SameBits(axis, kSentinelVec3d)) << "GetAxis wrote for type " << type;
        }
    }
    {
        ixVec3d axis(kSentinelVec3d);
        double angle = kSentinel;
        r.GetAxis(&axis, &angle);
        if (type != 3) {
            EXPECT_TRUE(SameBits(axis, kSentinelVec3d) && SameBits(angle, kSentinel))
                << "GetAxis wrote for type " << type;
        }
    }
    {
        double angle = kSentinel;
        const int got = r.GetAngle(angle);
        EXPECT_EQ(got, type == 3 ? 1 : 0);
        if (type != 3) {
            EXPECT_TRUE(SameBits(angle, kSentinel)) << "GetAngle wrote for type " << type;
        }
    }
    {
        // One element away from the diagonal is marked before the copy is taken. A getter that
        // overwrote the matrix, even with an identity, would erase the mark and fail the
        // comparison.
        auto m = std::make_unique<ixMtx4d>();
        (*m)[1][2] = kSentinel;
        const ixMtx4d before(*m);
        r.GetMatrix(m.get());
        if (type != 3) {
            EXPECT_TRUE(SameBits(*m, before)) << "GetMatrix wrote for type " << type;
        }
    }
}

} // namespace

TEST(ExtremeValuesRotations, AllForms) {
    SweepDoubles<10>("ixRot3d", [](const Args<10>& a) {
        const ixVec3d va(&a[0]);
        const ixVec3d vb(&a[3]);
        const double angle = a[6];

        // Five objects are made through the different constructors and through SetAlign. They are
        // kept by pointer in one array so that the assignments below can combine them in all
        // pairs.
        ixRot3d identity;
        ixRot3d euler(a[7], a[8], a[9]);
        ixRot3d axis(va, angle);
        ixRot3d turn(va, vb);
        ixRot3d align;
        align.SetAlign(va, vb);
        ixRot3d* forms[] = {&identity, &euler, &axis, &turn, &align};
        for (ixRot3d* r : forms) {
            ExpectRotationGets(*r);
            ixRot3d copy(*r);
            // SetIdentity works on a copy because the original is still needed as a source for
            // later assignments. The getters are then checked again, since the copy must still
            // carry one of the three codes.
            copy.SetIdentity();
            ExpectRotationGets(copy);
            // The pairs include assignments between different forms as well as from an object to a
            // copy of itself, 25 in all. After each one the target must have the source's type,
            // whichever form it had before.
            for (ixRot3d* source : forms) {
                ixRot3d target(*r);
                target = *source;
                EXPECT_EQ(target.GetType(), source->GetType());
            }
            // Source and target are the same object here. An assignment that altered its target
            // before reading the source would lose data in this case.
            ixRot3d& self = *r;
            self = *r;
        }
        {
            ixRot3d r;
            // One object passes through all three forms in turn. The last setter decides the form,
            // so values stored by the earlier ones must not make their getters answer.
            r.SetEuler(a[7], a[8], a[9]);
            r.SetAxis(vb, a[9]);
            r.SetAlign(vb, va);
            ExpectRotationGets(r);
        }
    });
}

// A type code other than 1, 2 and 3, read into the object from elsewhere,
// answers no Get operation, writes no matrix, survives SetIdentity and is the
// only thing an assignment copies.
TEST(ExtremeValuesRotations, ForeignTypeCodes) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "foreign rotation codes";
    // The list holds the neighbours of the valid range, negated codes and the limits of 16 bits.
    // 0x100 has a zero low byte, so code that looked at only part of the number would mistake it
    // for something else.
    const std::int16_t codes[] = {0, 4, 5, -1, -3, 0x100, INT16_MIN, INT16_MAX};
    for (std::int16_t code : codes) {
        g_case.index = code;
        ixRot3d r(ixVec3d(kNaN, kInf, -0.0), DBL_MAX);
        // The code is written over the first two bytes of the object, which requires the type to
        // be stored at its very start. The expectation on the next line confirms that before the
        // rest of the test relies on it.
        std::memcpy(static_cast<void*>(&r), &code, sizeof code);
        EXPECT_EQ(r.GetType(), code);
        {
            // ExpectRotationGets cannot be used here, because it insists on one of the codes 1, 2
            // and 3. The same sentinel method is therefore repeated, with the demand that no
            // getter writes at all.
            double x = kSentinel, y = kSentinel, z = kSentinel;
            r.GetEuler(&x, &y, &z);
            EXPECT_TRUE(SameBits(x, kSentinel) && SameBits(y, kSentinel) && SameBits(z, kSentinel));
            ixVec3d first(kSentinelVec3d), second(kSentinelVec3d);
            r.GetAlign(&first, &second);
            EXPECT_TRUE(SameBits(first, kSentinelVec3d) && SameBits(second, kSentinelVec3d));
            ixVec3d axis(kSentinelVec3d);
            EXPECT_EQ(r.GetAxis(axis), 0);
            double angle = kSentinel;
            r.GetAxis(&axis, &angle);
            EXPECT_EQ(r.GetAngle(angle), 0);
            EXPECT_TRUE(SameBits(axis, kSentinelVec3d) && SameBits(angle, kSentinel));
            auto m = std::make_unique<ixMtx4d>();
            const ixMtx4d before(*m);
            r.GetMatrix(m.get());
            EXPECT_TRUE(SameBits(*m, before));
        }
        // The identity call runs between two looks at the code, so the unknown value is shown to
        // persist. Assignments are tested next in both directions: copying the unknown code out,
        // and replacing it with a regular form.
        r.SetIdentity();
        EXPECT_EQ(r.GetType(), code);
        {
            ixRot3d target(1.0, 2.0, 3.0);
            target = r;
            EXPECT_EQ(target.GetType(), code);
            ixRot3d axisForm(ixVec3d(0.0, 1.0, 0.0), 0.5);
            r = axisForm;
            EXPECT_EQ(r.GetType(), 3);
        }
        {
            // A parametric transform whose rotation carries the code builds
            // its matrix with the identity rotation.
            ixRot3d foreign;
            std::memcpy(static_cast<void*>(&foreign), &code, sizeof code);
            ixVec3d t(1.0, kNaN, 3.0);
            // The rotation enters the transform with its unknown code still set. The matrix is
            // requested first, and then the rotation is stored and read back to show that the code
            // travels through unchanged.
            ixMtxPar4d p(t, foreign, 2.0);
            auto m = std::make_unique<ixMtx4d>();
            p.GetMatrix(m.get());
            p.SetRotation(foreign);
            ixRot3d out;
            p.GetRotation(out);
            EXPECT_EQ(out.GetType(), code);
        }
    }
}

// ===========================================================================
// Parametric transforms. Arguments: p (0..2), d (3..5), q (6..8), e (9..11),
// scale 12, scales (13..15), matrix 16..31. The flag patterns that select
// each parameter, and every bit besides, take turns: three per transform and
// case, so that each pattern meets every kind of transform many times.

TEST(ExtremeValuesParametric, AllMembers) {
    SweepDoubles<32>("ixMtxPar4d", [](const Args<32>& a) {
        const ixCoord3d p(&a[0]);
        const ixVec3d d(&a[3]);
        const ixCoord3d q(&a[6]);
        const ixVec3d e(&a[9]);
        const double s = a[12];
        const ixMtx4d m(&a[16]);

        ixVec3d t(e);
        ixRot3d rotation(d, a[13]);
        ixMtxPar4d plain;
        ixMtxPar4d scaled(t, rotation, s);
        ixMtxPar4d aligned(p, d, q, e);
        ixMtxPar4d decomposed(m);
        // The sign of the scale argument chooses between two starting flag patterns. NaN is not
        // greater than zero, so it takes the second one, as zero and negative values do.
        ixMtxPar4d flagged(static_cast<unsigned long>(a[12] > 0.0 ? 0x37u : 0x1FFFFu));
        ixMtxPar4d* all[] = {&plain, &scaled, &aligned, &decomposed, &flagged};
        const unsigned long patterns[] = {0x0ul,  0x1ul,     0x2ul,        0x4ul,
                                          0x10ul, 0x20ul,    0x10000ul,    0x10017ul,
                                          0x17ul, 0x10037ul, 0xFFFFFFFFul, ULONG_MAX};
        // The counter is static so that it continues from case to case. Five transforms with three
        // steps each advance it by 15, which is 3 modulo the 12 patterns, so a given transform
        // sees patterns 0 to 2, then 3 to 5, 6 to 8 and 9 to 11, and has met all twelve after four
        // cases.
        static std::size_t turn = 0;
        for (ixMtxPar4d* x : all) {
            // The flags are saved before the patterns are tried and put back afterwards, so the
            // getters and the copy below work on the transform as its constructor left it.
            const unsigned long original = x->GetFlags();
            for (int k = 0; k < 3; ++k) {
                x->SetFlags(patterns[turn++ % (sizeof patterns / sizeof patterns[0])]);
                auto out = std::make_unique<ixMtx4d>();
                x->GetMatrix(out.get());
            }
            x->SetFlags(original);
            auto out = std::make_unique<ixMtx4d>();
            x->GetMatrix(out.get());

            ixVec3d c, tr;
            x->GetPivot(c);
            x->GetTranslation(tr);
            double sx = 0.0, sy = 0.0, sz = 0.0;
            x->GetScale(sx, sy, sz);
            ixRot3d r;
            x->GetRotation(r);
            ixMtxPar4d copy(*x);
            copy = *x;
            // The reference makes copy assign to itself. The setters follow on the copy alone,
            // because the loop's original should keep its constructed values.
            ixMtxPar4d& alias = copy;
            copy = alias;
            copy.SetPivot(t);
            copy.SetTranslation(t);
            copy.SetScale(s);
            copy.SetScale(a[13], a[14], a[15]);
            copy.SetRotation(rotation);
            copy.SetMirrorPlaneNormal(t);
            // The flags are set last, after all the parameters, so the next matrix is computed
            // from the stored extreme values under one fixed pattern. SetIdentity then has to cope
            // with whatever state that left.
            copy.SetFlags(0x10037ul);
            copy.GetMatrix(out.get());
            copy.SetIdentity();
            copy.GetMatrix(out.get());
        }
    });
}

// The flag constructor with every pattern of the pool and random patterns.
TEST(ExtremeValuesParametric, FlagConstructor) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "ixMtxPar4d flags";
    Draw draw(kSeed);
    std::vector<unsigned long> flags(std::begin(kBitsPool), std::end(kBitsPool));
    for (int k = 0; k < 300; ++k) {
        flags.push_back(draw.Bits());
    }
    for (unsigned long f : flags) {
        g_case.index = static_cast<long>(f & 0x7FFFFFFFul);
        ixMtxPar4d x(f);
        x.GetFlags();
        // The vector mixes the largest finite values with an infinity, so sums and products inside
        // the matrix computation overflow or become NaN. The matrix is requested before and after
        // the flags are set again to the same pattern.
        ixVec3d big(DBL_MAX, -DBL_MAX, kInf);
        x.SetPivot(big);
        x.SetTranslation(big);
        x.SetScale(kNaN);
        auto out = std::make_unique<ixMtx4d>();
        x.GetMatrix(out.get());
        x.SetFlags(f);
        x.GetMatrix(out.get());
    }
}

// ===========================================================================
// Boxes in space. Arguments: box a (0..5, as xmin, xmax, ymin, ymax, zmin,
// zmax), box b (6..11), point (12..14), scalar 15, tolerance or amount 16,
// matrix 17..32.

TEST(ExtremeValuesBoxes, Spatial) {
    SweepDoubles<33>("ixBox3d", [](const Args<33>& a) {
        // The bounds are passed as drawn, so the minimum may exceed the maximum and either may be
        // NaN. Inverted boxes are therefore part of the normal input for all the calls below.
        const ixBox3d A(a[0], a[1], a[2], a[3], a[4], a[5]);
        const ixBox3d B(a[6], a[7], a[8], a[9], a[10], a[11]);
        const ixCoord3d p(&a[12]);
        const ixVec3d v(&a[12]);
        const double s = a[15];
        const double tol = a[16];
        const ixMtx4d m(&a[17]);

        ixBox3d empty;
        empty.SetEmpty();
        // The second corner takes the first three arguments of box B as its coordinates. The
        // corners are in no particular order, so the constructor meets points in any arrangement.
        ixBox3d twoPoint(p, ixCoord3d(&a[6]));
        const ixBox3d* boxes[] = {&A, &B, &empty, &twoPoint};
        for (const ixBox3d* x : boxes) {
            *x + B;
            *x + p;
            *x + v;
            static_cast<void>(*x * s);
            static_cast<void>(*x * m);
            ExpectFlag(*x == A, "ixBox3d::operator==");
            x->Center();
            ExpectFlag(x->Contains(p), "ixBox3d::Contains(point)");
            ExpectFlag(x->Contains(B), "ixBox3d::Contains(box)");
            ExpectFlag(x->Intersects(B), "ixBox3d::Intersects");
            ExpectFlag(x->IsEqualWithinTol(A, tol), "ixBox3d::IsEqualWithinTol");
            for (long axis = 0; axis < 3; ++axis) {
                x->get_min(axis);
                x->get_max(axis);
                x->get_range(axis);
            }
            x->get_min_corner();
            x->get_max_corner();
            // Room for eight points and no more, allocated anew for each box, so a ninth corner
            // would be written past the end of the allocation and be reported.
            std::unique_ptr<ixCoord3d[]> corners(new ixCoord3d[8]);
            x->get_points(corners.get());

            // All changes are made to a copy, and they accumulate. Inflating by tol and then by
            // -tol covers growing and shrinking whatever the sign of tol is, and the corner
            // setters may leave the box inverted.
            ixBox3d y(*x);
            y += B;
            y += p;
            y += v;
            y *= s;
            y *= m;
            y.Inflate(tol);
            y.Inflate(-tol);
            y.set_min(0, s);
            y.set_max(2, tol);
            y.set_min_corner(p);
            y.set_max_corner(ixCoord3d(-a[12], -a[13], -a[14]));
            // Both operands are the same box here, so the union must not depend on the argument
            // staying unchanged while the target is written.
            y += y;
        }
    });
}

// Boxes in the plane. Arguments: box a (0..3, as xmin, xmax, ymin, ymax),
// box b (4..7), point (8, 9), scalar 10, tolerance or amount 11. The private
// corner-selecting ScaleAbout is driven with every int of the pool.
TEST(ExtremeValuesBoxes, Planar) {
    ASSERT_NE(PrivateMember<Box2dScaleAboutCorner>::pointer, nullptr);
    SweepDoubles<12>("ixBox2d", [](const Args<12>& a) {
        const ixBox2d A(a[0], a[1], a[2], a[3]);
        // This box is not const because Intersects takes its argument by non-const reference. It
        // is also one of the boxes in the array below, so it gets intersected with itself.
        ixBox2d B(a[4], a[5], a[6], a[7]);
        const ixCoord2d p(a[8], a[9]);
        const ixVec2d v(a[8], a[9]);
        const double s = a[10];
        const double tol = a[11];
        const auto scaleAboutCorner = PrivateMember<Box2dScaleAboutCorner>::pointer;

        ixBox2d empty;
        empty.SetEmpty();
        ixBox2d twoPoint(p, ixCoord2d(a[4], a[5]));
        const ixBox2d* boxes[] = {&A, &B, &empty, &twoPoint};
        for (const ixBox2d* x : boxes) {
            *x + B;
            *x + p;
            *x + v;
            static_cast<void>(*x * s);
            ExpectFlag(*x == A, "ixBox2d::operator==");
            x->Center();
            ExpectFlag(x->Contains(p), "ixBox2d::Contains(point)");
            ExpectFlag(x->Contains(B), "ixBox2d::Contains(box)");
            {
                // A copy before the three intersection calls and one comparison after them show
                // that the argument is only read, despite the reference that would permit changing
                // it.
                const ixBox2d before(B);
                ExpectFlag(x->Intersects(B), "ixBox2d::Intersects");
                ExpectFlag(x->Intersects(0, B), "ixBox2d::Intersects(axis)");
                ExpectFlag(x->Intersects(1, B), "ixBox2d::Intersects(axis)");
                EXPECT_TRUE(SameBits(B, before)) << "Intersects changed its argument";
            }
            ExpectFlag(x->IsEqualWithinTol(A, tol), "ixBox2d::IsEqualWithinTol");
            for (long axis = 0; axis < 2; ++axis) {
                x->get_min(axis);
                x->get_max(axis);
                x->get_range(axis);
            }
            x->get_min_corner();
            x->get_max_corner();
            {
                ixBox2d y(*x);
                // The conversion needs a non-const box, hence the copy. The expected edges are
                // taken from y itself and not from the arguments, because the empty and the
                // two-point box hold bounds that are not simply a[0] to a[3].
                const CRect rect = y;
                ExpectWindowCoordinate(y.get_min(0), rect.left, "operator CRect");
                ExpectWindowCoordinate(y.get_min(1), rect.top, "operator CRect");
                ExpectWindowCoordinate(y.get_max(0), rect.right, "operator CRect");
                ExpectWindowCoordinate(y.get_max(1), rect.bottom, "operator CRect");
            }

            ixBox2d y(*x);
            y += B;
            y += p;
            y += v;
            y *= s;
            y.Inflate(tol);
            y.Inflate(-tol);
            y.set_min(0, s);
            y.set_max(1, tol);
            y.set_min_corner(p);
            y.set_max_corner(ixCoord2d(-a[8], -a[9]));
            y.ScaleAbout(s, p);
            // The fixed point may be the box's own min corner, its first member.
            y.ScaleAbout(tol, *reinterpret_cast<const ixCoord2d*>(&y));
            y.ScaleAboutMin(s);
            y.ScaleAboutMax(tol);
            // The corner number gets the invalid values of the pool as well as the valid ones. The
            // box is not reset in between, so the scalings add up and soon reach infinity for a
            // large factor.
            for (int corner : kIntPool) {
                (y.*scaleAboutCorner)(s, corner);
            }
            y += y;
        }
    });
}

// ===========================================================================
// Planar constructions. Arguments: p1 (0, 1), d1 (2, 3), p2 (4, 5), d2 (6, 7),
// q (8, 9), radius r1 10, radius r2 or parameter 11. Failures leave result
// arrays empty and outputs unwritten; inputs passed by non-const reference
// stay as they were; an output may alias an input and an input may be an
// element of the result array.

namespace {

using Points2d = CArray<ixCoord2d, ixCoord2d&>;
using Points3d = CArray<ixCoord3d, ixCoord3d&>;

// A result array holding stale elements, which every call must discard.
void Prefill(Points2d& pts) {
    // Add takes its element by non-const reference, so a named variable is needed. Three stale
    // elements are more than the two results most functions may return: a function that failed to
    // discard them would end with at least three, or with seven where four are expected.
    ixCoord2d stale(kSentinel, kSentinel);
    pts.Add(stale);
    pts.Add(stale);
    pts.Add(stale);
}

void Prefill(Points3d& pts) {
    ixCoord3d stale(kSentinel3d);
    pts.Add(stale);
    pts.Add(stale);
    pts.Add(stale);
}

template <class A>
void ExpectResultCount(int r, const A& pts, INT_PTR lowest, INT_PTR highest, const char* what) {
    // The result array is bound by reference, so it is read here after the construction passed as
    // the first argument has filled it, whatever the order in which the arguments are evaluated. A
    // zero result requires an empty array, not merely a count outside the limits.
    ExpectFlag(r, what);
    if (r == 0) {
        EXPECT_TRUE(pts.IsEmpty())
            << what << " returned 0 with " << pts.GetSize() << " results, " << Describe();
    } else {
        EXPECT_TRUE(pts.GetSize() >= lowest && pts.GetSize() <= highest)
            << what << " returned " << pts.GetSize() << " results, " << Describe();
    }
}

// The planar line functions with every combination of null outputs.
void PlanarLineCalls(ixCoord2d& q, ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2) {
    // Bit by bit, the mask decides which outputs are passed: 1 stands for t, 2 for the foot and 4
    // for the distance. Mask 5, for example, asks for t and the distance and passes null for the
    // foot.
    for (int mask = 0; mask < 8; ++mask) {
        double t = kSentinel, dist = kSentinel;
        ixCoord2d foot(kSentinel2d);
        const int r = RelaxPtToLine(q, p1, d1, (mask & 1) ? &t : nullptr,
                                    (mask & 2) ? &foot : nullptr, (mask & 4) ? &dist : nullptr);
        ExpectFlag(r, "planar RelaxPtToLine");
        // An output has to keep its sentinel in two situations: when the function reported
        // failure, and when it was not passed at all. On success with the output requested, no
        // value is demanded.
        if (r == 0 || !(mask & 1)) {
            EXPECT_TRUE(SameBits(t, kSentinel)) << "planar RelaxPtToLine wrote t, " << Describe();
        }
        if (r == 0 || !(mask & 2)) {
            EXPECT_TRUE(SameBits(foot, kSentinel2d))
                << "planar RelaxPtToLine wrote the foot, " << Describe();
        }
        if (r == 0 || !(mask & 4)) {
            EXPECT_TRUE(SameBits(dist, kSentinel))
                << "planar RelaxPtToLine wrote dist, " << Describe();
        }
    }
    // The intersection point is passed in all four rounds; only the two parameters along the lines
    // are varied between a variable and null.
    for (int mask = 0; mask < 4; ++mask) {
        ixCoord2d pt(kSentinel2d);
        double t1 = kSentinel, t2 = kSentinel;
        const int r = LnLnIntersect(p1, d1, p2, d2, &pt, (mask & 1) ? &t1 : nullptr,
                                    (mask & 2) ? &t2 : nullptr);
        ExpectFlag(r, "LnLnIntersect");
        if (r == 0) {
            EXPECT_TRUE(SameBits(pt, kSentinel2d) && SameBits(t1, kSentinel) &&
                        SameBits(t2, kSentinel))
                << "LnLnIntersect returned 0 but wrote, " << Describe();
        }
    }
}

} // namespace

TEST(ExtremeValuesConstructions, Planar) {
    SweepDoubles<12>("planar constructions", [](const Args<12>& a) {
        ixCoord2d p1(a[0], a[1]);
        ixVec2d d1(a[2], a[3]);
        ixCoord2d p2(a[4], a[5]);
        ixVec2d d2(a[6], a[7]);
        ixCoord2d q(a[8], a[9]);
        const double r1 = a[10];
        const double r2 = a[11];
        // A point on the first line, so that the tangent construction through
        // a point gets past its first test.
        ixCoord2d onLine = p1 + d1 * r2;
        // These copies are taken once and compared after each group of calls. The comparison is
        // bitwise, so inputs that are NaN can still be recognized as unchanged.
        const ixCoord2d p1In(p1), p2In(p2), qIn(q), onLineIn(onLine);
        const ixVec2d d1In(d1), d2In(d2);
        auto expectInputsKept = [&](const char* what) {
            EXPECT_TRUE(SameBits(p1, p1In) && SameBits(d1, d1In) && SameBits(p2, p2In) &&
                        SameBits(d2, d2In) && SameBits(q, qIn) && SameBits(onLine, onLineIn))
                << what << " changed an input, " << Describe();
        };

        Area2(p1, p2, q);
        Area(p1, p2, q);
        ExpectFlag(IsCollinear(p1, p2, q, r1), "IsCollinear");
        PlanarLineCalls(q, p1, d1, p2, d2);
        expectInputsKept("the planar line functions");
        {
            Points2d pts;
            Prefill(pts);
            // The same array is reused throughout this block. Prefill appends its three stale
            // points to whatever the previous call left, so each function starts with at least
            // three elements to discard.
            ExpectResultCount(LnCircIntersect(p1, d1, q, r1, pts), pts, 1, 2, "LnCircIntersect");
            Prefill(pts);
            ExpectResultCount(CircCircIntersect(p1, r1, p2, r2, pts), pts, 1, 2,
                              "CircCircIntersect");
            Prefill(pts);
            ExpectResultCount(CircleRad2Pts(p1, q, r1, pts), pts, 1, 2, "planar CircleRad2Pts");
            Prefill(pts);
            // The lowest and highest count are both four: this construction either fails with an
            // empty array or delivers exactly four centres, even if some of them coincide.
            ExpectResultCount(CirTangentToTwoLinesRadius(p1, d1, p2, d2, r1, pts), pts, 4, 4,
                              "CirTangentToTwoLinesRadius");
            expectInputsKept("the planar circle functions");
        }
        {
            ixCoord2d centre(kSentinel2d);
            double radius = kSentinel;
            const int r = Circle3Pts(p1, p2, q, &centre, &radius);
            ExpectFlag(r, "planar Circle3Pts");
            if (r == 0) {
                EXPECT_TRUE(SameBits(centre, kSentinel2d) && SameBits(radius, kSentinel))
                    << "planar Circle3Pts returned 0 but wrote, " << Describe();
            }
        }
        // Three points are tried: an arbitrary one, one computed to lie on the first line, and the
        // base point of the second line. In the last case the same object is passed for two
        // parameters.
        for (ixCoord2d* through : {&q, &onLine, &p2}) {
            ixCoord2d centre(kSentinel2d);
            double radius = kSentinel;
            const int r = CirTangentToTwoLinesThruPt(p1, d1, p2, d2, *through, &centre, &radius);
            ExpectFlag(r, "CirTangentToTwoLinesThruPt");
            if (r == 0) {
                EXPECT_TRUE(SameBits(centre, kSentinel2d) && SameBits(radius, kSentinel))
                    << "CirTangentToTwoLinesThruPt returned 0 but wrote, " << Describe();
            }
        }
        expectInputsKept("CirTangentToTwoLinesThruPt");

        // Outputs that alias inputs.
        {
            // Copies serve as input and output at once, so that the originals stay intact for the
            // next call. RelaxPtToLine even gets one variable for two outputs. The results are not
            // examined; what matters is that the calls run through without undefined behaviour.
            ixCoord2d x(p1), y(p2);
            LnLnIntersect(x, d1, y, d2, &x, nullptr, nullptr);
            ixCoord2d z(q);
            double t = 0.0;
            RelaxPtToLine(z, p1, d1, &t, &z, &t);
            ixCoord2d u(p1);
            double radius = 0.0;
            Circle3Pts(u, p2, q, &u, &radius);
            ixCoord2d w(onLine);
            CirTangentToTwoLinesThruPt(p1, d1, p2, d2, w, &w, &radius);
        }
        // Inputs that are elements of the result array, which is emptied.
        {
            Points2d pts;
            pts.Add(p1);
            pts.Add(q);
            // The points are references into the array that the function empties. A function that
            // cleared the array before it had read them would use released storage, which the
            // address sanitizer reports.
            LnCircIntersect(pts[0], d1, pts[1], r1, pts);
            pts.RemoveAll();
            pts.Add(p1);
            pts.Add(p2);
            CircCircIntersect(pts[0], r1, pts[1], r2, pts);
            pts.RemoveAll();
            pts.Add(p1);
            pts.Add(q);
            CircleRad2Pts(pts[0], pts[1], r1, pts);
            pts.RemoveAll();
            pts.Add(p1);
            pts.Add(p2);
            CirTangentToTwoLinesRadius(pts[0], d1, pts[1], d2, r1, pts);
        }
    });
}

// Spatial constructions. Arguments: p1 (0..2), d1 (3..5), p2 (6..8),
// d2 (9..11), q (12..14), radius 15.
TEST(ExtremeValuesConstructions, Spatial) {
    SweepDoubles<16>("spatial constructions", [](const Args<16>& a) {
        ixCoord3d p1(&a[0]);
        ixVec3d d1(&a[3]);
        ixCoord3d p2(&a[6]);
        ixVec3d d2(&a[9]);
        ixCoord3d q(&a[12]);
        const double r = a[15];
        const ixCoord3d p1In(p1), p2In(p2), qIn(q);
        const ixVec3d d1In(d1), d2In(d2);
        auto expectInputsKept = [&](const char* what) {
            EXPECT_TRUE(SameBits(p1, p1In) && SameBits(d1, d1In) && SameBits(p2, p2In) &&
                        SameBits(d2, d2In) && SameBits(q, qIn))
                << what << " changed an input, " << Describe();
        };

        // The limit is compared with the computed length: a direction of (1e-7, 0, 0) counts as
        // short and must be refused. With a NaN component the length is NaN, the comparison is
        // false, and no particular answer is demanded.
        const bool shortDirection = ixVec3d(d1).Length() < 1e-6 || ixVec3d(d2).Length() < 1e-6;
        for (int mask = 0; mask < 8; ++mask) {
            double dist = kSentinel;
            ixCoord3d c1(kSentinel3d), c2(kSentinel3d);
            const int got = LnLnMinDist(p1, d1, p2, d2, (mask & 1) ? &dist : nullptr,
                                        (mask & 2) ? &c1 : nullptr, (mask & 4) ? &c2 : nullptr);
            ExpectFlag(got, "LnLnMinDist");
            if (shortDirection) {
                EXPECT_EQ(got, 0) << "LnLnMinDist with a short direction, " << Describe();
                EXPECT_TRUE(SameBits(dist, kSentinel) && SameBits(c1, kSentinel3d) &&
                            SameBits(c2, kSentinel3d))
                    << "LnLnMinDist wrote with a short direction, " << Describe();
            }
        }
        for (int mask = 0; mask < 8; ++mask) {
            double t = kSentinel, dist = kSentinel;
            ixCoord3d foot(kSentinel3d);
            const int got =
                RelaxPtToLine(q, p1, d1, (mask & 1) ? &t : nullptr, (mask & 2) ? &foot : nullptr,
                              (mask & 4) ? &dist : nullptr);
            ExpectFlag(got, "spatial RelaxPtToLine");
            if (got == 0 || !(mask & 1)) {
                EXPECT_TRUE(SameBits(t, kSentinel)) << "RelaxPtToLine wrote t, " << Describe();
            }
            if (got == 0 || !(mask & 2)) {
                EXPECT_TRUE(SameBits(foot, kSentinel3d))
                    << "RelaxPtToLine wrote the foot, " << Describe();
            }
            if (got == 0 || !(mask & 4)) {
                EXPECT_TRUE(SameBits(dist, kSentinel))
                    << "RelaxPtToLine wrote dist, " << Describe();
            }
        }
        {
            ixCoord3d out;
            RelaxPtToPlane(q, p1, d1, &out);
        }
        {
            ixCoord3d out(kSentinel3d);
            const int got = IntersectRayWithPlane(p1, d1, p2, d2, &out);
            ExpectFlag(got, "IntersectRayWithPlane");
            // Failure means something different here than in the other constructions: the output
            // is not left alone but receives the plane's point p2, which is therefore what the
            // bits are compared with.
            if (got == 0) {
                EXPECT_TRUE(SameBits(out, p2)) << "IntersectRayWithPlane returned 0 without the "
                                                  "plane's point, "
                                               << Describe();
            }
        }
        {
            ixCoord3d centre(kSentinel3d);
            double radius = kSentinel;
            const int got = Circle3Pts(p1, p2, q, &centre, &radius);
            ExpectFlag(got, "spatial Circle3Pts");
            if (got == 0) {
                EXPECT_TRUE(SameBits(centre, kSentinel3d) && SameBits(radius, kSentinel))
                    << "spatial Circle3Pts returned 0 but wrote, " << Describe();
            }
        }
        {
            Points3d centres;
            // Two systems are tried on the same array, with different points and a different
            // normal direction. The array is refilled before the second call, so its leftovers
            // cannot be taken for results.
            Prefill(centres);
            ExpectResultCount(CircleRad2Pts(p1, q, d1, r, centres), centres, 1, 2,
                              "spatial CircleRad2Pts");
            Prefill(centres);
            ExpectResultCount(CircleRad2Pts(p1, p2, d2, r, centres), centres, 1, 2,
                              "spatial CircleRad2Pts");
        }
        expectInputsKept("the spatial constructions");
        {
            // Outputs that are also inputs.
            ixCoord3d x(q);
            RelaxPtToPlane(x, p1, d1, &x);
            ixCoord3d y(p1);
            double dist = 0.0;
            // The point y is the input and also both closest-point outputs. Whichever is written
            // last wins, so no value is checked; writing one output must merely not lead the
            // computation astray.
            LnLnMinDist(y, d1, p2, d2, &dist, &y, &y);
            ixCoord3d z(q);
            RelaxPtToLine(z, p1, d1, &dist, &z, &dist);
        }
    });
}

// ===========================================================================
// Linear solvers on systems of 1 to 6 unknowns and 1 to 10 right-hand sides,
// their coefficients and right-hand sides drawn from the pool. The arrays
// are exactly as long as the sizes demand, on the heap, so any access beyond
// them is reported.

namespace {

std::unique_ptr<double[]> Filled(std::size_t count, const std::vector<double>& values) {
    // The length comes from count and not from the vector, because LinrGaus needs only n
    // right-hand sides while b may hold n * m. The vector must have at least count elements.
    std::unique_ptr<double[]> p(new double[count]);
    for (std::size_t i = 0; i < count; ++i) {
        p[i] = values[i];
    }
    return p;
}

// Both solvers receive writable arrays, so each one gets fresh copies of the same system. A solver
// that works in place can then not influence the other. The sizes are multiplied as size_t to
// avoid int arithmetic.
void SolveBoth(int n, int m, const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    {
        auto ca = Filled(nn, a);
        auto cb = Filled(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), b);
        ExpectFlag(GaussEliminationSolver(n, ca.get(), m, cb.get()), "GaussEliminationSolver");
    }
    {
        auto ca = Filled(nn, a);
        auto cb = Filled(static_cast<std::size_t>(n), b);
        ExpectFlag(LinrGaus(ca.get(), cb.get(), n), "LinrGaus");
    }
}

} // namespace

TEST(ExtremeValuesSolvers, ExtremeCoefficients) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "solvers";
    const std::vector<double>& pool = DoublePool();
    // Identity systems with one coefficient or right-hand side replaced by
    // each pool value, for 1 to 4 unknowns.
    for (int n = 1; n <= 4; ++n) {
        const int m = n;
        // The position runs over the coefficients first and the right-hand sides after them. For n
        // = 2 there are 4 + 4 = 8 positions, and position 5 replaces b[1].
        for (std::size_t pos = 0; pos < static_cast<std::size_t>(n * n + n * m); ++pos) {
            for (double v : pool) {
                std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
                std::vector<double> b(static_cast<std::size_t>(n * m), 1.0);
                for (int i = 0; i < n; ++i) {
                    a[static_cast<std::size_t>(i * n + i)] = 1.0;
                }
                if (pos < a.size()) {
                    a[pos] = v;
                } else {
                    b[pos - a.size()] = v;
                }
                // Only the replaced value and the number of unknowns are recorded, since the rest
                // of the system is known. The position is not part of the report.
                g_case.index = n;
                g_case.count = 1;
                g_case.args[0] = v;
                SolveBoth(n, m, a, b);
            }
        }
    }
    // Random systems.
    Draw draw(kSeed);
    for (int k = 0; k < kRandomCombos; ++k) {
        const int n = 1 + static_cast<int>(draw.Next() % 6);
        const int m = 1 + static_cast<int>(draw.Next() % 10);
        std::vector<double> a(static_cast<std::size_t>(n * n));
        std::vector<double> b(static_cast<std::size_t>(n * m));
        // Half the systems are ordinary with a few extreme entries.
        const bool sparse = draw.Next() % 2;
        for (double& x : a) {
            // The sparse systems use sines of whole numbers, which are finite and at most 1 in
            // magnitude. They let elimination proceed normally until it meets the single extreme
            // coefficient or right-hand side written below.
            x = sparse ? std::sin(static_cast<double>(draw.Next() % 1000)) : draw.Double();
        }
        for (double& x : b) {
            x = sparse ? 1.0 : draw.Double();
        }
        if (sparse) {
            a[draw.Next() % a.size()] = draw.Double();
            b[draw.Next() % b.size()] = draw.Double();
        }
        // Both sizes are packed into the index, so 307 means 3 unknowns and 7 right-hand sides.
        // The argument count is zero because up to 96 values would not fit the record.
        g_case.index = n * 100 + m;
        g_case.count = 0;
        SolveBoth(n, m, a, b);
    }
}

// Sizes that leave nothing to solve return at once and touch neither array,
// however large the other size; a null array is then never read.
TEST(ExtremeValuesSolvers, SizesWithNothingToSolve) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "solver sizes";
    for (int n : kIntPool) {
        for (int m : kIntPool) {
            // Pairs where both sizes are positive describe a real system and are skipped, because
            // the one-element arrays below would be far too short for them.
            if (n > 0 && m > 0) {
                continue;
            }
            g_case.index = static_cast<long>(n) * 1000 + m;
            // A single sentinel on the heap stands for each array. Any write changes it, and any
            // access beyond it is reported. The huge sizes of the pool matter here: INT_MAX
            // combined with 0 must not cause a loop over the large one.
            auto a = std::make_unique<double>(kSentinel);
            auto b = std::make_unique<double>(kSentinel);
            EXPECT_EQ(GaussEliminationSolver(n, a.get(), m, b.get()), 1);
            EXPECT_TRUE(SameBits(*a, kSentinel) && SameBits(*b, kSentinel));
            EXPECT_EQ(GaussEliminationSolver(n, nullptr, m, nullptr), 1);
        }
        if (n < 1) {
            auto a = std::make_unique<double>(kSentinel);
            auto b = std::make_unique<double>(kSentinel);
            // The two solvers differ for an empty system: GaussEliminationSolver reports success
            // with 1, while LinrGaus answers 0. This part does not depend on m and therefore sits
            // outside the inner loop.
            EXPECT_EQ(LinrGaus(a.get(), b.get(), n), 0);
            EXPECT_TRUE(SameBits(*a, kSentinel) && SameBits(*b, kSentinel));
            EXPECT_EQ(LinrGaus(nullptr, nullptr, n), 0);
        }
    }
}

// ===========================================================================
// Unit conversion of every kind of value, also in place and, for the
// pointer forms, on overlapping triples. Arguments: a 4x4 matrix (0..15),
// whose first elements also serve as the scalars, tuples and box.

TEST(ExtremeValuesUnits, EveryOverload) {
    SweepDoubles<16>("EYEcm2m", [](const Args<16>& a) {
        {
            double out = 0.0;
            EYEcm2m(a[0], out);
            // The same variable is passed as source and destination, so the conversion has to read
            // the value before it writes. This pattern is repeated for the other types further
            // down.
            double same = a[1];
            EYEcm2m(same, same);
            float fout = 0.0f;
            const float f = ToFloat(a[2]);
            EYEcm2m(f, fout);
            float fsame = ToFloat(a[3]);
            EYEcm2m(fsame, fsame);
        }
        {
            // Exactly three doubles or floats each, then overlapping triples.
            std::unique_ptr<double[]> src(new double[3]{a[0], a[1], a[2]});
            std::unique_ptr<double[]> dst(new double[3]);
            EYEcm2m(src.get(), dst.get());
            EYEcm2m(src.get(), src.get());
            // Three of the four elements are converted onto the positions shifted by one, first
            // upward and then downward. Going up, writing element 1 too early would destroy the
            // second input; going down, the reverse order would be harmful, so no single direction
            // of copying suits both.
            std::unique_ptr<double[]> four(new double[4]{a[3], a[4], a[5], a[6]});
            EYEcm2m(four.get(), four.get() + 1);
            EYEcm2m(four.get() + 1, four.get());
            std::unique_ptr<float[]> fsrc(
                new float[3]{ToFloat(a[0]), ToFloat(a[1]), ToFloat(a[2])});
            std::unique_ptr<float[]> fdst(new float[3]);
            EYEcm2m(fsrc.get(), fdst.get());
            EYEcm2m(fsrc.get(), fsrc.get());
            std::unique_ptr<float[]> ffour(
                new float[4]{ToFloat(a[3]), ToFloat(a[4]), ToFloat(a[5]), ToFloat(a[6])});
            EYEcm2m(ffour.get(), ffour.get() + 1);
            EYEcm2m(ffour.get() + 1, ffour.get());
        }
        {
            const ixCoord2d c2(a[0], a[1]);
            ixCoord2d c2out;
            EYEcm2m(c2, c2out);
            EYEcm2m(c2out, c2out);
            const ixVec2d v2(a[2], a[3]);
            ixVec2d v2out;
            EYEcm2m(v2, v2out);
            EYEcm2m(v2out, v2out);
            const ixCoord3d c3(&a[4]);
            ixCoord3d c3out;
            EYEcm2m(c3, c3out);
            EYEcm2m(c3out, c3out);
            const ixVec3d v3(&a[7]);
            ixVec3d v3out;
            EYEcm2m(v3, v3out);
            EYEcm2m(v3out, v3out);
            const ixBox3d box(a[10], a[11], a[12], a[13], a[14], a[15]);
            ixBox3d boxOut;
            EYEcm2m(box, boxOut);
            EYEcm2m(boxOut, boxOut);
            // An emptied box is converted in place, apart from the box made of arguments, because
            // its bounds are set by the library and not by the sweep.
            ixBox3d empty;
            empty.SetEmpty();
            EYEcm2m(empty, empty);
        }
        {
            const ixMtx4d m(a.data());
            ixMtx4d out;
            EYEcm2m(m, out);
            EYEcm2m(out, out);
        }
    });
}

// ===========================================================================
// Release of pointer arrays: every element deleted once, nulls skipped, the
// array emptied and its storage released. The leak checker shows that each
// element is freed; the address checker that none is freed twice.

TEST(ExtremeValuesDisposal, PointerArrays) {
    WatchForDeath();
    // Sizes 0 to 6 with all their null patterns give 1 + 2 + 4 + ... + 64 = 127 combinations. In a
    // pattern, bit i makes element i null: size 3 with mask 5 leaves only the middle element as a
    // real object.
    for (int size = 0; size <= 6; ++size) {
        for (int nullMask = 0; nullMask < (1 << size); ++nullMask) {
            CPtrArray c2, v2, c3, v3;
            for (int i = 0; i < size; ++i) {
                const bool null = (nullMask >> i) & 1;
                // The elements are created with their concrete type but stored as untyped
                // pointers. Each array must therefore go to the release function of its own type,
                // as the calls below do.
                c2.Add(null ? nullptr : new ixCoord2d(kNaN, kInf));
                v2.Add(null ? nullptr : new ixVec2d(-kInf, DBL_MAX));
                c3.Add(null ? nullptr : new ixCoord3d(kNaN, -0.0, DBL_MIN));
                v3.Add(null ? nullptr : new ixVec3d(1e308, -1e308, kNaN));
            }
            Eye2dTossICoords(c2);
            Eye2dTossIVecs(v2);
            Eye3dTossICoords(c3);
            Eye3dTossIVecs(v3);
            for (CPtrArray* a : {&c2, &v2, &c3, &v3}) {
                EXPECT_EQ(a->GetSize(), 0);
                // An empty count alone would still allow reserved storage to remain, so the data
                // pointer has to be null as well.
                EXPECT_EQ(a->GetData(), nullptr);
            }
            // A second release of the emptied arrays only empties them again.
            Eye2dTossICoords(c2);
            Eye2dTossIVecs(v2);
            Eye3dTossICoords(c3);
            Eye3dTossIVecs(v3);
        }
    }
}

// ===========================================================================
// The collections: every index of the pool, and the sizes around the
// current one, either reaches an element or raises CInvalidArgException;
// sizes that cannot be held raise CMemoryException and leave the array as
// it was.

namespace {

std::vector<INT_PTR> IndicesAround(INT_PTR size) {
    std::vector<INT_PTR> indices(std::begin(kLongPool), std::end(kLongPool));
#if defined(_WIN32)
    // long is 32-bit on Windows: the pointer-sized index's own extremes too.
    indices.push_back(PTRDIFF_MIN);
    indices.push_back(PTRDIFF_MAX);
#endif
    // The neighbours cover both sides of the boundary: for size 2 they are 0, 1, 2, 3 and 4, of
    // which only the first two are valid. Overlaps with the pool do no harm.
    for (INT_PTR d = -2; d <= 2; ++d) {
        indices.push_back(size + d);
    }
    return indices;
}

template <class Array, class Element>
void ExpectIndexing(Array& array, Element value) {
    const INT_PTR size = array.GetSize();
    for (INT_PTR i : IndicesAround(size)) {
        g_case.index = i;
        // One condition predicts the outcome for all the accessors: an index inside must not raise
        // and one outside must. SetAt stores value at the valid positions it visits, so callers
        // find their contents replaced afterwards.
        const bool inside = i >= 0 && i < size;
        const Array& constant = array;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { array.GetAt(i); }), !inside) << i;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { constant.GetAt(i); }), !inside) << i;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { array.SetAt(i, value); }), !inside) << i;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { array.ElementAt(i); }), !inside) << i;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { constant.ElementAt(i); }), !inside) << i;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { array[i]; }), !inside) << i;
        EXPECT_EQ(Raises<CInvalidArgException>([&] { constant[i]; }), !inside) << i;
        EXPECT_EQ(array.GetSize(), size);
    }
}

template <class Array>
void ExpectImpossibleSizes(Array& array) {
    using Element = typename std::remove_pointer<decltype(array.GetData())>::type;
    const INT_PTR size = array.GetSize();
    // The data pointer is remembered along with the size. If a refused request had already
    // exchanged the storage, the size could look right while the pointer gave it away.
    const Element* data = array.GetData();
    for (INT_PTR n : kLongPool) {
        g_case.index = n;
        if (n < 0) {
            EXPECT_TRUE(Raises<CInvalidArgException>([&] { array.SetSize(n); })) << n;
            EXPECT_TRUE(Raises<CInvalidArgException>([&] { array.SetSize(n, n); })) << n;
            EXPECT_EQ(array.GetSize(), size);
            EXPECT_EQ(array.GetData(), data);
        }
    }
    // Beyond what the address space holds: the request fails before any
    // storage is sought. (Sizes that merely exhaust the machine are a
    // request for memory, not a extreme value, and are not made.)
#if defined(_WIN32)
    // long is 32-bit on Windows: LONG_MAX elements (8 to 48 GB here) fit the
    // address space, so the allocation is sought, and the system may grant
    // it and fill it page by page. The sizes beyond the address space come
    // from INT_PTR's own range there (on Linux LONG_MAX is PTRDIFF_MAX).
    const INT_PTR tooLarge[] = {
        PTRDIFF_MAX, PTRDIFF_MAX / 2,
        static_cast<INT_PTR>(PTRDIFF_MAX / static_cast<std::ptrdiff_t>(sizeof(Element))) + 1};
#else
    // The last entry is the smallest count whose byte size no longer fits. For a 4-byte element
    // and 64-bit pointers it is 2^61, which needs 2^63 bytes, one more than PTRDIFF_MAX. One
    // element fewer could be a request the system is asked to fill.
    const INT_PTR tooLarge[] = {
        LONG_MAX, LONG_MAX / 2,
        static_cast<INT_PTR>(PTRDIFF_MAX / static_cast<std::ptrdiff_t>(sizeof(Element))) + 1};
#endif
    for (INT_PTR n : tooLarge) {
        g_case.index = n;
        // A negative growth step is passed along with the impossible size, so that both unusual
        // arguments arrive together. The failure must come from the size and appear as a memory
        // exception, not as an invalid argument.
        EXPECT_TRUE(Raises<CMemoryException>([&] { array.SetSize(n, INT_MIN); })) << n;
        EXPECT_EQ(array.GetSize(), size);
        EXPECT_EQ(array.GetData(), data);
    }
}

} // namespace

TEST(ExtremeValuesContainers, Arrays) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "CArray";
    CArray<int> ints;
    EXPECT_EQ(ints.GetUpperBound(), -1);
    EXPECT_EQ(ints.GetData(), nullptr);
    ExpectIndexing(ints, 7);
    ExpectImpossibleSizes(ints);
    for (INT_PTR size = 1; size <= 5; ++size) {
        for (INT_PTR growBy : kLongPool) {
            // The size is set again for each growth step, so after the first round the call
            // changes nothing but the step. The indexing check fills the array with INT_MIN, which
            // the loop further down then appends copies of.
            ints.SetSize(size, growBy);
            ExpectIndexing(ints, INT_MIN);
        }
        ExpectImpossibleSizes(ints);
    }
    // Adding an element of the array itself, also when the storage grows.
    for (int k = 0; k < 40; ++k) {
        const INT_PTR last = ints.GetUpperBound();
        // The argument refers to an element inside the array. When Add has to move the storage,
        // that reference points into the old block, so the value must be taken over before the
        // block is released. Forty rounds take the size from 5 to 85, enough to force growth.
        ints.Add(ints[last]);
        ints.Add(ints[0]);
    }
    {
        CArray<int> copy(ints);
        copy = ints;
        const CArray<int>& alias = copy;
        copy = alias;
        // The moved-from array is not used again. The new one is emptied and then has to behave
        // like an array that never held anything, including the null data pointer.
        CArray<int> moved(std::move(copy));
        moved.RemoveAll();
        EXPECT_EQ(moved.GetData(), nullptr);
        ExpectIndexing(moved, 1);
    }
    ints.SetSize(0);
    EXPECT_TRUE(ints.IsEmpty());
    EXPECT_EQ(ints.GetData(), nullptr);

    CArray<ixCoord2d, ixCoord2d&> points;
    // A named variable is needed because this array takes its elements by non-const reference. The
    // NaN component does not matter to the checks, which look at exceptions and sizes and not at
    // stored values.
    ixCoord2d extreme(kNaN, -kInf);
    for (int k = 0; k < 5; ++k) {
        points.Add(extreme);
        ExpectIndexing(points, extreme);
        ExpectImpossibleSizes(points);
    }
    for (int k = 0; k < 40; ++k) {
        points.Add(points[points.GetUpperBound()]);
    }
    CArray<ixCoord3d, ixCoord3d&> spatial;
    ixCoord3d far(DBL_MAX, -DBL_MAX, kNaN);
    spatial.Add(far);
    ExpectIndexing(spatial, far);
    ExpectImpossibleSizes(spatial);
}

TEST(ExtremeValuesContainers, PointerArrays) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "CPtrArray";
    int objects[4] = {1, 2, 3, 4};
    CPtrArray untyped;
    ExpectIndexing(untyped, static_cast<void*>(nullptr));
    for (int& o : objects) {
        untyped.Add(&o);
        ExpectIndexing(untyped, static_cast<void*>(&o));
    }
    ExpectImpossibleSizes(untyped);

    CTypedPtrArray<CPtrArray, int*> typed;
    ExpectIndexing(typed, static_cast<int*>(nullptr));
    for (int& o : objects) {
        typed.Add(&o);
        ExpectIndexing(typed, &o);
    }
    const INT_PTR size = typed.GetSize();
    for (INT_PTR i : IndicesAround(size)) {
        g_case.index = i;
        const bool inside = i >= 0 && i < size;
        // The qualified name calls the untyped accessor of the base class, which the typed class
        // hides with its own. It has to enforce the same limits.
        EXPECT_EQ(Raises<CInvalidArgException>([&] { typed.CPtrArray::GetAt(i); }), !inside);
        EXPECT_EQ(Raises<CInvalidArgException>([&] {
                      // The element is read, written back and then overwritten from another
                      // element through the returned object. For an index outside, the first
                      // statement already raises, so the later ones run only for valid positions.
                      auto ref = typed.ElementAt(i);
                      int* p = ref;
                      ref = p;
                      ref = typed[0];
                  }),
                  !inside);
    }
    // The last indexing check above wrote the address of objects[3] into all four slots, and the
    // loop after it only copied slot values around. That is why this assignment must leave
    // objects[3] in the first slot.
    typed[0] = typed[3];
    EXPECT_EQ(static_cast<int*>(typed[0]), &objects[3]);
    ExpectImpossibleSizes(typed);
    CTypedPtrArray<CPtrArray, int*> copy(typed);
    copy.RemoveAll();
    ExpectIndexing(copy, &objects[0]);
}

// The map with keys at the ends of the address range, the null key, and
// enough keys to grow its table several times; removal during iteration,
// absent keys and iteration past the end.
TEST(ExtremeValuesContainers, Map) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "CMapPtrToPtr";
    // The keys are plain numbers turned into pointers. They are only stored and compared in this
    // test and never dereferenced, so they need not point to anything.
    auto key = [](std::uintptr_t bits) { return reinterpret_cast<void*>(bits); };
    std::vector<void*> keys = {nullptr,
                               key(1),
                               key(2),
                               key(16),
                               key(4096),
                               key(UINTPTR_MAX),
                               key(UINTPTR_MAX - 1),
                               key(static_cast<std::uintptr_t>(INTPTR_MAX)),
                               key(static_cast<std::uintptr_t>(INTPTR_MIN)),
                               key(0xFFFFFFFFu),
                               key(0x100000000u)};
    Draw draw(kSeed);
    for (int k = 0; k < 1500; ++k) {
        const std::uintptr_t high = draw.Next();
        const std::uintptr_t low = draw.Next();
        // Clearing the low four bits gives multiples of 16, as addresses of allocated blocks
        // usually are. Repeated keys are possible in principle, which is why no count below is
        // compared with the number of keys.
        keys.push_back(key(((high << 32) | low) & ~std::uintptr_t{0xF}));
    }
    for (INT_PTR blockSize : kLongPool) {
        g_case.index = blockSize;
        CMapPtrToPtr map(blockSize);
        // A recognizable value is stored beforehand, so that a lookup without a match can be seen
        // to leave the output alone.
        void* value = key(7);
        EXPECT_EQ(map.Lookup(nullptr, value), 0);
        EXPECT_EQ(value, key(7)) << "Lookup of an absent key wrote the value";
        EXPECT_EQ(map.RemoveKey(nullptr), 0);
        EXPECT_EQ(map.GetStartPosition(), nullptr);
        {
            POSITION pos = nullptr;
            void* k = nullptr;
            void* v = nullptr;
            EXPECT_TRUE(Raises<CInvalidArgException>([&] { map.GetNextAssoc(pos, k, v); }));
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Insertion alternates between SetAt and the index operator. The values come from the
            // key list as well, in reverse order for SetAt.
            if (i % 2) {
                map.SetAt(keys[i], keys[keys.size() - 1 - i]);
            } else {
                map[keys[i]] = keys[i];
            }
        }
        INT_PTR visited = 0;
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            void* k = nullptr;
            void* v = nullptr;
            map.GetNextAssoc(pos, k, v);
            ++visited;
            // The entry just returned may be removed.
            if (visited % 3 == 0) {
                // The position has already moved on to the next entry when the current one is
                // removed, so the iteration can go on. With 1511 distinct keys, 503 are removed
                // here and 1008 remain.
                EXPECT_EQ(map.RemoveKey(k), 1);
            }
        }
        EXPECT_LE(map.GetCount(), visited);
        EXPECT_EQ(map.GetSize(), map.GetCount());
        // The second pass proves that the table still fits together after the removals: the
        // entries found by iteration must be as many as the map claims, and each must also be
        // found by its key.
        INT_PTR remaining = 0;
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            void* k = nullptr;
            void* v = nullptr;
            map.GetNextAssoc(pos, k, v);
            ++remaining;
            EXPECT_EQ(map.Lookup(k, value), 1);
        }
        EXPECT_EQ(remaining, map.GetCount());
        for (void* k : keys) {
            // The first removal may or may not find the key, since a third is gone already, so its
            // result is ignored. The second one must report that the key is absent.
            map.RemoveKey(k);
            EXPECT_EQ(map.RemoveKey(k), 0);
        }
        EXPECT_TRUE(map.IsEmpty());
        map[key(UINTPTR_MAX)] = nullptr;
        map.RemoveAll();
        map.RemoveAll();
        EXPECT_TRUE(map.IsEmpty());
        // One entry is left in the map on purpose, so that the destructor also runs on a map that
        // is not empty; storage it failed to release would be reported as a leak.
        map[nullptr] = key(1);
    }
}

// Exceptions: auto-delete ones (every nonzero flag) are freed by Delete, the
// others are left alone; the permanent ones may be released or not.
TEST(ExtremeValuesContainers, Exceptions) {
    WatchForDeath();
    for (int flag : kIntPool) {
        if (flag != 0) {
            (new CException(flag))->Delete();
            (new CMemoryException(flag))->Delete();
            (new CInvalidArgException(flag))->Delete();
        } else {
            // With flag 0 the objects live on the stack and Delete is still called. If it freed
            // them, the address sanitizer would report the release of memory that was never
            // allocated.
            CException plain(flag);
            CMemoryException memory(flag);
            CInvalidArgException invalid(flag);
            plain.Delete();
            memory.Delete();
            invalid.Delete();
        }
    }
    (new CException())->Delete();
    (new CMemoryException())->Delete();
    (new CInvalidArgException())->Delete();
    // The throwing functions are called several times because the exception is released after each
    // catch. If that release destroyed a shared object, the next round would throw a dead one.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Raises<CMemoryException>([] { AfxThrowMemoryException(); }));
        EXPECT_TRUE(Raises<CInvalidArgException>([] { AfxThrowInvalidArgException(); }));
        try {
            AfxThrowInvalidArgException();
        } catch (CException* e) {
            static_cast<void>(e); // not released: equally correct
        }
    }
}

// ===========================================================================
// Window records: every combination of the int pool on every edge, and the
// conversions to and from the planar tuples and boxes.

TEST(ExtremeValuesRecords, PointsSizesAndRectangles) {
    WatchForDeath();
    g_case = CurrentCase();
    g_case.family = "window records";
    // Eight values on four edges make 4096 rectangles, many of them inverted. Between INT_MIN and
    // INT_MAX the width is 4294967295, which does not fit an int, so Width, Height and Size are
    // called on exactly the inputs where a plain subtraction would overflow.
    for (int x : kIntPool) {
        for (int y : kIntPool) {
            const CPoint point(x, y);
            const CSize size(x, y);
            ExpectFlag(point == CPoint(y, x), "CPoint::operator==");
            ExpectFlag(point != POINT{x, y}, "CPoint::operator!=");
            ExpectFlag(size == CSize(point.x, point.y), "CSize::operator==");
            ExpectFlag(size != SIZE{y, x}, "CSize::operator!=");
            ixTuple2d t;
            t = point;
            t = size;
            t = CPoint(POINT{x, y});
            t = CSize(SIZE{y, x});
            for (int r : kIntPool) {
                for (int b : kIntPool) {
                    CRect rect(x, y, r, b);
                    rect.Width();
                    rect.Height();
                    rect.Size();
                    ExpectFlag(rect.IsRectEmpty(), "CRect::IsRectEmpty");
                    ExpectFlag(rect.IsRectNull(), "CRect::IsRectNull");
                    ExpectFlag(rect == RECT{x, y, r, b}, "CRect::operator==");
                    ExpectFlag(rect != CRect(), "CRect::operator!=");
                    ixBox2d box(rect);
                    // The edges are given in reverse order, so a rectangle that was in order
                    // before is now inverted. The box takes it by assignment, a different route
                    // from the constructor above, and is converted back.
                    box = RECT{b, r, y, x};
                    const CRect back = box;
                    static_cast<void>(back);
                    rect.SetRect(b, r, y, x);
                    rect.SetRectEmpty();
                    EXPECT_TRUE(rect.IsRectNull());
                }
            }
        }
    }
}

// ===========================================================================
// The library-wide constants, the application object and the document
// accessor.

namespace {
class DocumentHolder : public CUI {
public:
    // The document pointer is a member inherited from CUI that outside code cannot set, so a small
    // derived class stores it. The accessor under test is then called on this object.
    explicit DocumentHolder(CPartDoc* document) { m_pDocument = document; }
};
} // namespace

TEST(ExtremeValuesFrame, ConstantsAndApplication) {
    korvel::Pi();
    korvel::ScaleCm2M().Determinant();
    korvel::ScaleM2Cm().Determinant();
    // INFINITE3D is a writable variable shared by the whole process. The old value is put back
    // after the loop, because later tests in the same run would otherwise work with the last pool
    // value.
    const double saved = INFINITE3D;
    for (double v : DoublePool()) {
        INFINITE3D = v;
    }
    INFINITE3D = saved;
    // The assertion is fatal, since the next line calls a member through this pointer.
    ASSERT_NE(AfxGetApp(), nullptr);
    AfxGetApp()->InitInstance();
    EXPECT_EQ(DocumentHolder(nullptr).GetDocument(), nullptr);
    // The address is not a real document. It may only be passed through and compared, which is all
    // the accessor is expected to do with it.
    auto* fake = reinterpret_cast<CPartDoc*>(UINTPTR_MAX);
    EXPECT_EQ(DocumentHolder(fake).GetDocument(), fake);
}

// Application objects with any name, in a child process so that the
// library's own registration stays intact here.
namespace {
int RegisterApplicationObjects() {
    const char* names[] = {nullptr, "", "probe"};
    bool ok = true;
    for (const char* name : names) {
        // The object is destroyed at the end of each round, so the next one registers on its own.
        // The name is compared as a pointer, which demands that the application keeps the caller's
        // pointer and makes no copy.
        CWinApp app(name);
        ok = ok && AfxGetApp() == &app && app.m_pszAppName == name;
        app.InitInstance();
        app.ExitInstance();
    }
    // The conditional operator binds last, so the result is 0 only if all rounds succeeded and no
    // application remains registered after the final object is gone. The parent test reads it as
    // the exit code.
    return ok && AfxGetApp() == nullptr ? 0 : 1;
}
} // namespace

TEST(ExtremeValuesFrameDeathTest, ApplicationObjects) {
    // The statement runs in a child process, and std::exit hands the function's result to the
    // parent as the exit status. Suites whose names end in DeathTest are run before the others by
    // the test framework.
    EXPECT_EXIT(std::exit(RegisterApplicationObjects()), testing::ExitedWithCode(0), "");
}
