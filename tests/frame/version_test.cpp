/*
 * Checks that the version macros, the runtime query and the compatibility rule agree with each
 * other. The first two tests tie headers and loaded library to one project version string, and the
 * parameterized test runs a table of built and loaded pairs through IsCompatible.
 */
#include <korvel/version.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

TEST(Version, HeaderMacros_SpellTheProjectVersion) {
    EXPECT_STREQ(KORVEL_VERSION_STRING, KORVEL_PROJECT_VERSION);
    // Joined from the three numbers so that a number changed without the string, or the reverse,
    // fails.
    const std::string fromNumbers = std::to_string(KORVEL_VERSION_MAJOR) + "." +
                                    std::to_string(KORVEL_VERSION_MINOR) + "." +
                                    std::to_string(KORVEL_VERSION_PATCH);
    EXPECT_EQ(fromNumbers, KORVEL_PROJECT_VERSION);
}

TEST(Version, RuntimeQuery_ReportsTheVersionOfTheseHeaders) {
    const korvel::Version loaded = korvel::RuntimeVersion();
    EXPECT_EQ(loaded.major, KORVEL_VERSION_MAJOR);
    EXPECT_EQ(loaded.minor, KORVEL_VERSION_MINOR);
    EXPECT_EQ(loaded.patch, KORVEL_VERSION_PATCH);
    EXPECT_STREQ(korvel::RuntimeVersionString(), KORVEL_PROJECT_VERSION);
    // The headers' version goes first and the loaded one second; the order matters, since 1.2.0
    // accepts 1.3.0 but 1.3.0 refuses 1.2.9.
    EXPECT_TRUE(korvel::IsCompatible(korvel::HeaderVersion(), loaded));
}

struct CompatibilityCase {
    const char* name;
    korvel::Version built;
    korvel::Version loaded;
    bool compatible;
};

/// A failing case prints as its name, not as the bytes of the struct.
void PrintTo(const CompatibilityCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionCompatibility : public ::testing::TestWithParam<CompatibilityCase> {};

TEST_P(VersionCompatibility, FollowsTheAbiPolicy) {
    const CompatibilityCase& c = GetParam();
    EXPECT_EQ(korvel::IsCompatible(c.built, c.loaded), c.compatible);
}

// With major 0 the minors must match; from major 1 a newer loaded minor passes too. Majors must be
// equal, and patch never decides: 1.2.5 accepts 1.2.0.
const CompatibilityCase kCompatibilityCases[] = {
    {"ZeroMajor_SameMinorNewerPatch", {0, 1, 0}, {0, 1, 7}, true},
    {"ZeroMajor_SameMinorOlderPatch", {0, 1, 3}, {0, 1, 0}, true},
    {"ZeroMajor_NewerMinor", {0, 1, 0}, {0, 2, 0}, false},
    {"ZeroMajor_OlderMinor", {0, 2, 0}, {0, 1, 9}, false},
    {"ZeroMajor_LoadedOne", {0, 9, 0}, {1, 0, 0}, false},
    {"StableMajor_NewerMinor", {1, 2, 0}, {1, 3, 0}, true},
    {"StableMajor_SameMinor", {1, 2, 5}, {1, 2, 0}, true},
    {"StableMajor_OlderMinor", {1, 3, 0}, {1, 2, 9}, false},
    {"StableMajor_NewerMajor", {1, 0, 0}, {2, 0, 0}, false},
    {"StableMajor_OlderMajor", {2, 0, 0}, {1, 9, 9}, false},
};
// Each row becomes its own test, and GoogleTest needs the generated names to be unique.
INSTANTIATE_TEST_SUITE_P(Pairs, VersionCompatibility, ::testing::ValuesIn(kCompatibilityCases),
                         CaseName<CompatibilityCase>);

} // namespace
