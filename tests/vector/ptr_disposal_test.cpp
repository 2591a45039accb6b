// Unit tests of the pointer-array disposal functions Eye2dTossICoords,
// Eye2dTossIVecs, Eye3dTossICoords and Eye3dTossIVecs.
//
// The elements are trivially destructible, so their release is observed
// through the address sanitizer: in the sanitizer build every released block
// must be poisoned afterwards, a release with the wrong element type is
// reported as a new/delete size mismatch, and LeakSanitizer must find no
// leak once the array has been emptied. In every build the tests check what
// the array shows: size 0 and no storage left, null elements skipped, an
// empty array only emptied.
#include <korvel/containers.h>
#include <korvel/ptr_disposal.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_TEST_ASAN 1
#endif
#endif

#if defined(KORVEL_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// 1 when the first byte at p is inaccessible (released memory is poisoned
// while it waits in the sanitizer's quarantine); always 0 without the
// sanitizer, where release cannot be observed.
bool Released(const void* p) {
#if defined(KORVEL_TEST_ASAN)
    return __asan_address_is_poisoned(p) != 0;
#else
    static_cast<void>(p);
    return false;
#endif
}

constexpr bool kObservable =
#if defined(KORVEL_TEST_ASAN)
    true;
#else
    false;
#endif

struct TossCase {
    const char* name;
    void (*toss)(CPtrArray&);
    // Allocates one element of the function's type with `new`.
    void* (*make)(double v);
};

void PrintTo(const TossCase& c, std::ostream* os) {
    *os << c.name;
}

const TossCase kTossCases[] = {
    {"Coords2d", &Eye2dTossICoords, [](double v) -> void* { return new ixCoord2d(v, -v); }},
    {"Vecs2d", &Eye2dTossIVecs, [](double v) -> void* { return new ixVec2d(v, -v); }},
    {"Coords3d", &Eye3dTossICoords, [](double v) -> void* { return new ixCoord3d(v, -v, 2 * v); }},
    {"Vecs3d", &Eye3dTossIVecs, [](double v) -> void* { return new ixVec3d(v, -v, 2 * v); }},
};

class PtrDisposal : public ::testing::TestWithParam<TossCase> {};

TEST_P(PtrDisposal, ReleasesEveryElementSkipsNullsAndEmptiesTheArray) {
    const TossCase& c = GetParam();
    // Two objects and nulls at the front, between and at the end.
    CPtrArray a;
    a.Add(nullptr);
    a.Add(c.make(1.0));
    a.Add(nullptr);
    a.Add(c.make(2.0));
    a.Add(nullptr);
    const std::vector<const void*> objects = {a.GetAt(1), a.GetAt(3)};
    const void* const storage = a.GetData();
    for (const void* p : objects) {
        ASSERT_FALSE(Released(p));
    }

    c.toss(a);

    EXPECT_EQ(0, a.GetSize());
    EXPECT_EQ(nullptr, a.GetData()); // the array's own storage is released
    if (kObservable) {
        for (const void* p : objects) {
            EXPECT_TRUE(Released(p));
        }
        EXPECT_TRUE(Released(storage));
    }
}

TEST_P(PtrDisposal, EmptyAndAllNullArraysAreOnlyEmptied) {
    const TossCase& c = GetParam();
    CPtrArray empty;
    c.toss(empty);
    EXPECT_EQ(0, empty.GetSize());
    EXPECT_EQ(nullptr, empty.GetData());

    CPtrArray nulls;
    nulls.SetSize(3); // three null pointers
    c.toss(nulls);
    EXPECT_EQ(0, nulls.GetSize());
    EXPECT_EQ(nullptr, nulls.GetData());

    // The array stays usable: it can be filled and disposed of again.
    nulls.Add(c.make(3.0));
    c.toss(nulls);
    EXPECT_EQ(0, nulls.GetSize());
}

// Fills a with n elements whose only references are the array's.
void Fill(const TossCase& c, CPtrArray& a, int n) {
    for (int i = 0; i < n; ++i) {
        a.Add(c.make(i));
    }
}

TEST_P(PtrDisposal, LeakSanitizerFindsNothingAfterDisposal) {
    const TossCase& c = GetParam();
    CPtrArray a;
    Fill(c, a, 64);
    c.toss(a);
    EXPECT_EQ(0, a.GetSize());
#if defined(KORVEL_TEST_ASAN)
    // A full leak check now; the one at exit repeats it for the whole run.
    EXPECT_EQ(0, __lsan_do_recoverable_leak_check());
#endif
}

INSTANTIATE_TEST_SUITE_P(PtrDisposal, PtrDisposal, ::testing::ValuesIn(kTossCases),
                         CaseName<TossCase>);

} // namespace
