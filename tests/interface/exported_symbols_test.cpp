// The out-of-line constructors of the exported classes, pinned by their
// mangled names in the shared library.
//
// The type traits cannot tell a parameter taken by value from one taken by
// const reference, nor unsigned long from unsigned int: both construct from
// the same arguments. The mangled name encodes the exact parameter types, so
// looking it up in the loaded library pins them as a host module built
// against older headers would link to them. The names follow the Itanium C++
// ABI used by the compilers of this platform (complete-object constructors,
// C1). Constructors defined inline in the headers have no symbol and are not
// listed.
#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

struct ExportedConstructor {
    const char* symbol;
    const char* declaration;
};

const ExportedConstructor kConstructors[] = {
    {"_ZN10ixMtxPar4dC1E7ixMtx4d", "ixMtxPar4d::ixMtxPar4d(ixMtx4d)"},
    {"_ZN10ixMtxPar4dC1ER7ixVec3dR7ixRot3dd", "ixMtxPar4d::ixMtxPar4d(ixVec3d&, ixRot3d&, double)"},
    {"_ZN10ixMtxPar4dC1ERK9ixCoord3dRK7ixVec3dS2_S5_",
     "ixMtxPar4d::ixMtxPar4d(const ixCoord3d&, const ixVec3d&, const ixCoord3d&, const ixVec3d&)"},
    {"_ZN10ixMtxPar4dC1Em", "ixMtxPar4d::ixMtxPar4d(unsigned long)"},
    {"_ZN10ixMtxPar4dC1Ev", "ixMtxPar4d::ixMtxPar4d()"},
    {"_ZN7ixBox2dC1ERK7tagRECT", "ixBox2d::ixBox2d(const tagRECT&)"},
    {"_ZN7ixBox3dC1ERK9ixCoord3dS2_", "ixBox3d::ixBox3d(const ixCoord3d&, const ixCoord3d&)"},
    {"_ZN7ixMtx3dC1EPKd", "ixMtx3d::ixMtx3d(const double*)"},
    {"_ZN7ixMtx3dC1ERK9ixCoord2dd", "ixMtx3d::ixMtx3d(const ixCoord2d&, double)"},
    {"_ZN7ixMtx3dC1Ed", "ixMtx3d::ixMtx3d(double)"},
    {"_ZN7ixMtx3dC1Ev", "ixMtx3d::ixMtx3d()"},
    {"_ZN7ixMtx4dC1ERK7ixVec3d", "ixMtx4d::ixMtx4d(const ixVec3d&)"},
    {"_ZN7ixMtx4dC1ERK7ixVec3dS2_S2_",
     "ixMtx4d::ixMtx4d(const ixVec3d&, const ixVec3d&, const ixVec3d&)"},
    {"_ZN7ixMtx4dC1ERK9ixCoord3dRK7ixVec3dS2_S5_",
     "ixMtx4d::ixMtx4d(const ixCoord3d&, const ixVec3d&, const ixCoord3d&, const ixVec3d&)"},
    {"_ZN7ixMtx4dC1ERK9ixCoord3dRK7ixVec3dS5_",
     "ixMtx4d::ixMtx4d(const ixCoord3d&, const ixVec3d&, const ixVec3d&)"},
    {"_ZN7ixMtx4dC1ERK9ixCoord3dRK7ixVec3dd",
     "ixMtx4d::ixMtx4d(const ixCoord3d&, const ixVec3d&, double)"},
    {"_ZN7ixMtx4dC1Ed", "ixMtx4d::ixMtx4d(double)"},
    {"_ZN7ixMtx4dC1Ev", "ixMtx4d::ixMtx4d()"},
    {"_ZN7ixRot3dC1E7ixVec3dd", "ixRot3d::ixRot3d(ixVec3d, double)"},
    {"_ZN7ixRot3dC1ERK7ixVec3dS2_", "ixRot3d::ixRot3d(const ixVec3d&, const ixVec3d&)"},
    {"_ZN7ixRot3dC1Eddd", "ixRot3d::ixRot3d(double, double, double)"},
    {"_ZN7ixRot3dC1Ev", "ixRot3d::ixRot3d()"},
    {"_ZN7ixVec3dC1EPKd", "ixVec3d::ixVec3d(const double*)"},
    {"_ZN7ixVec4dC1EPKd", "ixVec4d::ixVec4d(const double*)"},
    {"_ZN9ixCoord2dC1EdRK7ixVec2d", "ixCoord2d::ixCoord2d(double, const ixVec2d&)"},
    {"_ZN9ixCoord2fC1EfRK7ixVec2f", "ixCoord2f::ixCoord2f(float, const ixVec2f&)"},
    {"_ZN9ixCoord3dC1EPKd", "ixCoord3d::ixCoord3d(const double*)"},
    {"_ZN9ixCoord3dC1EdRK7ixVec3d", "ixCoord3d::ixCoord3d(double, const ixVec3d&)"},
    {"_ZN9ixCoord3fC1Ef7ixVec3f", "ixCoord3f::ixCoord3f(float, ixVec3f)"},
    {"_ZN9ixTuple2dC1EPKd", "ixTuple2d::ixTuple2d(const double*)"},
    {"_ZN9ixTuple2fC1EPKf", "ixTuple2f::ixTuple2f(const float*)"},
    {"_ZN9ixTuple3dC1EPKd", "ixTuple3d::ixTuple3d(const double*)"},
    {"_ZN9ixTuple3fC1EPKf", "ixTuple3f::ixTuple3f(const float*)"},
};

// Every listed constructor is exported under exactly that name.
TEST(InterfaceSymbols, ExportedConstructorsHaveExactParameterTypes) {
    void* library = dlopen(KORVEL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    for (const ExportedConstructor& c : kConstructors) {
        EXPECT_NE(nullptr, dlsym(library, c.symbol)) << c.declaration << " as " << c.symbol;
    }
    // The lookup itself works: a name that is not exported is not found.
    EXPECT_EQ(nullptr, dlsym(library, "_ZN7ixRot3dC1ERK7ixVec3dd"));
    dlclose(library);
}

} // namespace
