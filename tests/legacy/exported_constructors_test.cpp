// The out-of-line constructors of the legacy classes, pinned by their mangled
// names in the shared library.
//
// A constructor's parameter types cannot be pinned with a member pointer, and
// the type traits cannot tell a const reference from a value, nor a double*
// from a const double*: the mangled name encodes the exact types, so looking
// it up in the loaded library pins them as a host module built against older
// headers would link to them. The names follow the Itanium C++ ABI used by
// the compilers of this platform (complete-object constructors, C1).
// Constructors defined inline in the headers have no symbol and are not
// listed.
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/coordsys.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

struct ExportedConstructor {
    const char* symbol;
    const char* declaration;
};

const ExportedConstructor kConstructors[] = {
    {"_ZN2XYC1EPKd", "XY::XY(const double*)"},
    {"_ZN3XYZC1EPKd", "XYZ::XYZ(const double*)"},
    {"_ZN3XYZC1ERK6VECTOR", "XYZ::XYZ(const VECTOR&)"},
    {"_ZN6VECTORC1EPKd", "VECTOR::VECTOR(const double*)"},
    {"_ZN6VECTORC1ERK3XYZ", "VECTOR::VECTOR(const XYZ&)"},
    {"_ZN6VECTORC1ERK3XYZS2_", "VECTOR::VECTOR(const XYZ& from, const XYZ& to)"},
    {"_ZN4XYZWC1EPKd", "XYZW::XYZW(const double*)"},
    {"_ZN4XYZWC1ERK3XYZ", "XYZW::XYZW(const XYZ&)"},
    {"_ZN4XYZWC1ERK6VECTOR", "XYZW::XYZW(const VECTOR&)"},
    {"_ZN6TRANSFC1Ev", "TRANSF::TRANSF()"},
    {"_ZN6TRANSFC1EPA4_d", "TRANSF::TRANSF(double m[4][4])"},
    {"_ZN6TRANSFC1ERK3XYZRK6VECTOR", "TRANSF::TRANSF(const XYZ&, const VECTOR&)"},
    {"_ZN6TRANSFC1ERK3XYZRK6VECTORS5_", "TRANSF::TRANSF(const XYZ&, const VECTOR&, const VECTOR&)"},
    {"_ZN8MATHLINEC1Ev", "MATHLINE::MATHLINE()"},
    {"_ZN8MATHLINEC1ERK3XYZS2_", "MATHLINE::MATHLINE(const XYZ&, const XYZ&)"},
    {"_ZN8MATHLINEC1ERK3XYZRK6VECTOR", "MATHLINE::MATHLINE(const XYZ&, const VECTOR&)"},
    {"_ZN5PLANEC1Ev", "PLANE::PLANE()"},
    {"_ZN5PLANEC1ERK3XYZRK6VECTOR", "PLANE::PLANE(const XYZ&, const VECTOR&)"},
    {"_ZN5PLANEC1ERKdS1_S1_S1_",
     "PLANE::PLANE(const double&, const double&, const double&, const double&)"},
    {"_ZN5PLANEC1ERK3XYZS2_S2_", "PLANE::PLANE(const XYZ&, const XYZ&, const XYZ&)"},
    {"_ZN5PLANEC1ERK3XYZRK8MATHLINE", "PLANE::PLANE(const XYZ&, const MATHLINE&)"},
    {"_ZN5PLANEC1ERK8MATHLINES2_", "PLANE::PLANE(const MATHLINE&, const MATHLINE&)"},
    {"_ZN8COORDSYSC1Ev", "COORDSYS::COORDSYS()"},
    {"_ZN8COORDSYSC1ERK6TRANSF", "COORDSYS::COORDSYS(const TRANSF&)"},
    {"_ZN8COORDSYSC1ERK3XYZRK6VECTORS5_",
     "COORDSYS::COORDSYS(const XYZ&, const VECTOR&, const VECTOR&)"},
    {"_ZN8COORDSYSC1EPA4_d", "COORDSYS::COORDSYS(double m[4][4])"},
    {"_ZN8COORDSYSC1ERK3XYZS2_S2_S2_",
     "COORDSYS::COORDSYS(const XYZ&, const XYZ&, const XYZ&, const XYZ&)"},
    {"_ZN3BOXC1Ev", "BOX::BOX()"},
    {"_ZN3BOXC1Edddd", "BOX::BOX(double, double, double, double)"},
    {"_ZN5BOX3DC1Ev", "BOX3D::BOX3D()"},
    {"_ZN5BOX3DC1Edddddd", "BOX3D::BOX3D(double, double, double, double, double, double)"},
    {"_ZN5BOX3DC1ERK3XYZS2_", "BOX3D::BOX3D(const XYZ&, const XYZ&)"},
};

// Every listed constructor is exported under exactly that name.
TEST(LegacySymbols, ExportedConstructorsHaveExactParameterTypes) {
    void* library = dlopen(KORVEL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    for (const ExportedConstructor& c : kConstructors) {
        EXPECT_NE(nullptr, dlsym(library, c.symbol)) << c.declaration << " as " << c.symbol;
    }
    // The lookup itself works: the by-value twin of the equation constructor
    // is not exported.
    EXPECT_EQ(nullptr, dlsym(library, "_ZN5PLANEC1Edddd"));
    dlclose(library);
}

} // namespace
