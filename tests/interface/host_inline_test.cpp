// The members the headers define inline for host code give exactly the bits
// of the library's own out-of-line definitions, whatever floating-point
// flags the host compiles with. This file is compiled once per flag set,
// each into its own program (KORVEL_FLAG_SET names the set), and compares
// the inline paths with the library's exported symbols, looked up in the
// library file itself, on random and extreme inputs.
//
// The exported symbols are called through plain function pointers whose
// first parameter is the object: on the x86-64 Itanium C++ ABI a member
// function is called exactly so. NaN is recognised by its bits, as
// -ffast-math removes floating-point NaN tests.
#include <korvel/mtx4d.h>
#include <korvel/vec3f.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#ifndef KORVEL_FLAG_SET
#define KORVEL_FLAG_SET HostInline
#endif

namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::uint32_t Bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double FromBits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

bool IsNan(std::uint64_t b) {
    return (b & 0x7ff0000000000000u) == 0x7ff0000000000000u && (b & 0x000fffffffffffffu) != 0;
}

bool IsNan(std::uint32_t b) {
    return (b & 0x7f800000u) == 0x7f800000u && (b & 0x007fffffu) != 0;
}

// Equal bits, or both NaN (the sign and payload of a NaN may differ).
template <class T>
bool SameBits(T a, T b) {
    const auto x = Bits(a), y = Bits(b);
    return x == y || (IsNan(x) && IsNan(y));
}

// Values that meet every rounding and special case: signed zeros,
// denormals, the extremes of the range, infinities, NaN.
const std::uint64_t kExtremeBits[] = {
    0x0000000000000000u, 0x8000000000000000u, 0x0000000000000001u, 0x800fffffffffffffu,
    0x0010000000000000u, 0x7fefffffffffffffu, 0xffefffffffffffffu, 0x7ff0000000000000u,
    0xfff0000000000000u, 0x7ff8000000000000u, 0x3ff0000000000000u, 0xbff0000000000001u,
    0x3ca0000000000000u, 0x5fe0000000000000u, 0x2000000000000000u,
};

// Random inputs: a mantissa in [-1, 1) scaled by 2^k, k in [-70, 70], so
// that sums cancel and round in every way; one element in eight is extreme.
class Inputs {
public:
    double Next() {
        if (pick_(rng_) == 0) {
            return FromBits(kExtremeBits[extreme_(rng_)]);
        }
        return std::ldexp(mantissa_(rng_), exponent_(rng_));
    }

    ixMtx4d Matrix() {
        double e[16];
        for (double& v : e) {
            v = Next();
        }
        return ixMtx4d(e);
    }

private:
    std::mt19937_64 rng_{20261226};
    std::uniform_real_distribution<double> mantissa_{-1.0, 1.0};
    std::uniform_int_distribution<int> exponent_{-70, 70};
    std::uniform_int_distribution<int> pick_{0, 7};
    std::uniform_int_distribution<std::size_t> extreme_{0, std::size(kExtremeBits) - 1};
};

constexpr int kCases = 20000;

// The library's out-of-line definitions, by their mangled names.
class LibraryPaths : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(KORVEL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library_) << dlerror();
    }
    void TearDown() override {
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }

    template <class F>
    F Symbol(const char* name) {
        void* p = dlsym(library_, name);
        EXPECT_NE(nullptr, p) << name;
        return reinterpret_cast<F>(p);
    }

    void* library_ = nullptr;
};

template <class Tuple>
::testing::AssertionResult SameTuple(const Tuple& inline_path, const Tuple& library, int index) {
    if (SameBits(inline_path.x, library.x) && SameBits(inline_path.y, library.y) &&
        SameBits(inline_path.z, library.z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "case " << index << ": inline (" << inline_path.x << ", " << inline_path.y << ", "
           << inline_path.z << "), library (" << library.x << ", " << library.y << ", " << library.z
           << ")";
}

// The fixture is named after the flag set, so that each program's tests
// carry their flags in their names.
class KORVEL_FLAG_SET : public LibraryPaths {};

TEST_F(KORVEL_FLAG_SET, PointAndVectorProducts_GiveTheLibrarysBits) {
    using PointTimes = ixCoord3d (*)(ixCoord3d*, const ixMtx4d&);
    using PointTimesAssign = ixCoord3d& (*)(ixCoord3d*, const ixMtx4d&);
    using VectorTimes = ixVec3d (*)(ixVec3d*, const ixMtx4d&);
    using VectorTimesAssign = ixVec3d& (*)(ixVec3d*, const ixMtx4d&);
    const auto point = Symbol<PointTimes>("_ZN9ixCoord3dmlERK7ixMtx4d");
    const auto pointAssign = Symbol<PointTimesAssign>("_ZN9ixCoord3dmLERK7ixMtx4d");
    const auto vector = Symbol<VectorTimes>("_ZN7ixVec3dmlERK7ixMtx4d");
    const auto vectorAssign = Symbol<VectorTimesAssign>("_ZN7ixVec3dmLERK7ixMtx4d");
    ASSERT_TRUE(point && pointAssign && vector && vectorAssign);
    Inputs in;
    for (int i = 0; i < kCases; ++i) {
        const ixMtx4d m = in.Matrix();
        ixCoord3d p(in.Next(), in.Next(), in.Next());
        ixVec3d v(in.Next(), in.Next(), in.Next());
        ixCoord3d libraryP = p, inPlaceP = p, libraryInPlaceP = p;
        ixVec3d libraryV = v, inPlaceV = v, libraryInPlaceV = v;
        inPlaceP *= m;
        pointAssign(&libraryInPlaceP, m);
        inPlaceV *= m;
        vectorAssign(&libraryInPlaceV, m);
        ASSERT_TRUE(SameTuple(p * m, point(&libraryP, m), i));
        ASSERT_TRUE(SameTuple(inPlaceP, libraryInPlaceP, i));
        ASSERT_TRUE(SameTuple(v * m, vector(&libraryV, m), i));
        ASSERT_TRUE(SameTuple(inPlaceV, libraryInPlaceV, i));
    }
}

TEST_F(KORVEL_FLAG_SET, FloatProducts_GiveTheLibrarysBits) {
    using PointTimes = ixCoord3f (*)(ixCoord3f*, const ixMtx4d&);
    using PointTimesAssign = ixCoord3f& (*)(ixCoord3f*, const ixMtx4d&);
    using VectorTimes = ixVec3f (*)(ixVec3f*, const ixMtx4d&);
    using VectorTimesAssign = ixVec3f& (*)(ixVec3f*, const ixMtx4d&);
    const auto point = Symbol<PointTimes>("_ZN9ixCoord3fmlERK7ixMtx4d");
    const auto pointAssign = Symbol<PointTimesAssign>("_ZN9ixCoord3fmLERK7ixMtx4d");
    const auto vector = Symbol<VectorTimes>("_ZN7ixVec3fmlERK7ixMtx4d");
    const auto vectorAssign = Symbol<VectorTimesAssign>("_ZN7ixVec3fmLERK7ixMtx4d");
    ASSERT_TRUE(point && pointAssign && vector && vectorAssign);
    Inputs in;
    for (int i = 0; i < kCases; ++i) {
        const ixMtx4d m = in.Matrix();
        // Float components: their own extremes come from the doubles'
        // (overflowing to infinity, denormal or zero).
        const auto f = [&in] { return static_cast<float>(in.Next()); };
        ixCoord3f p(f(), f(), f());
        ixVec3f v(f(), f(), f());
        ixCoord3f libraryP = p, inPlaceP = p, libraryInPlaceP = p;
        ixVec3f libraryV = v, inPlaceV = v, libraryInPlaceV = v;
        inPlaceP *= m;
        pointAssign(&libraryInPlaceP, m);
        inPlaceV *= m;
        vectorAssign(&libraryInPlaceV, m);
        ASSERT_TRUE(SameTuple(p * m, point(&libraryP, m), i));
        ASSERT_TRUE(SameTuple(inPlaceP, libraryInPlaceP, i));
        ASSERT_TRUE(SameTuple(v * m, vector(&libraryV, m), i));
        ASSERT_TRUE(SameTuple(inPlaceV, libraryInPlaceV, i));
    }
}

::testing::AssertionResult SameMatrix(const ixMtx4d& inline_path, const ixMtx4d& library,
                                      int index) {
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 4; ++c) {
            if (!SameBits(inline_path[r][c], library[r][c])) {
                return ::testing::AssertionFailure()
                       << "case " << index << ", element " << r << c << ": inline "
                       << inline_path[r][c] << ", library " << library[r][c];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Inline only where this program is compiled for AVX2; otherwise both sides
// are the library's call and the comparison holds trivially.
TEST_F(KORVEL_FLAG_SET, MatrixProducts_GiveTheLibrarysBits) {
    using Times = ixMtx4d (*)(const ixMtx4d*, const ixMtx4d&);
    using TimesAssign = ixMtx4d& (*)(ixMtx4d*, const ixMtx4d&);
    const auto times = Symbol<Times>("_ZNK7ixMtx4dmlERKS_");
    const auto timesAssign = Symbol<TimesAssign>("_ZN7ixMtx4dmLERKS_");
    ASSERT_TRUE(times && timesAssign);
    Inputs in;
    for (int i = 0; i < kCases / 4; ++i) {
        const ixMtx4d a = in.Matrix(), b = in.Matrix();
        ASSERT_TRUE(SameMatrix(a * b, times(&a, b), i));
        ixMtx4d inPlace = a, libraryInPlace = a;
        inPlace *= b;
        timesAssign(&libraryInPlace, b);
        ASSERT_TRUE(SameMatrix(inPlace, libraryInPlace, i));
        // The product with itself reads all of both before it writes.
        ixMtx4d self = a, librarySelf = a;
        self *= self;
        timesAssign(&librarySelf, librarySelf);
        ASSERT_TRUE(SameMatrix(self, librarySelf, i));
    }
}

TEST_F(KORVEL_FLAG_SET, AccessAndArrayConstructors_MatchTheLibrary) {
    using Row = double* (*)(ixMtx4d*, long);
    using Component = double& (*)(ixTuple3d*, long);
    using ComponentF = float& (*)(ixTuple3f*, long);
    const auto row = Symbol<Row>("_ZN7ixMtx4dixEl");
    const auto component = Symbol<Component>("_ZN9ixTuple3dixEl");
    const auto componentF = Symbol<ComponentF>("_ZN9ixTuple3fixEl");
    ASSERT_TRUE(row && component && componentF);
    double e[16];
    for (int i = 0; i < 16; ++i) {
        e[i] = i;
    }
    ixMtx4d m(e);
    ixTuple3d t(e + 4);
    ixTuple3f tf(1.0f, 2.0f, 3.0f);
    // Invalid indices select the last row or component, as documented.
    for (long i : {-5L, -1L, 0L, 1L, 2L, 3L, 4L, 1L << 40}) {
        EXPECT_EQ(row(&m, i), m[i]) << i;
        EXPECT_EQ(&component(&t, i), &t[i]) << i;
        EXPECT_EQ(&componentF(&tf, i), &tf[i]) << i;
    }
    EXPECT_EQ(8.0, m[2][0]);
    EXPECT_EQ(12.0, m[7][0]);
    const ixCoord3d p(e + 1);
    const ixVec3d v(e + 2);
    EXPECT_EQ(1.0, p.x);
    EXPECT_EQ(3.0, p.z);
    EXPECT_EQ(4.0, v.z);
    EXPECT_EQ(6.0, t.z);
    const float f[3] = {0.5f, -0.25f, 8.0f};
    const ixTuple3f u(f);
    EXPECT_EQ(-0.25f, u.y);
}

} // namespace
