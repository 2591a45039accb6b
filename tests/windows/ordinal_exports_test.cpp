// The DLL as a Windows host binds it: every numbered routine by its ordinal
// alone, every other export by name; and memory that crosses the boundary.
#include <korvel/korvel.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#ifndef KORVEL_TEST_LINK_DEF_FILE
#error "KORVEL_TEST_LINK_DEF_FILE must name the DLL's module-definition file"
#endif

namespace {

struct Row {
    int ordinal;
    const char* name;
};

// Every row of the table.
const Row kRows[] = {
#define KORVEL_ORDINAL(n, name) {n, #name},
#include "routines/ordinal_table.inc"
};

/// The routine's address as this program imports it, by ordinal, through
/// korvel.dll.a: read at run time from the import address table (a constant
/// initialiser would give the import library's jump stub instead).
korvel::OrdinalRoutine Imported(int ordinal) {
    switch (ordinal) {
#define KORVEL_ORDINAL(n, name)                                                                    \
    case n:                                                                                        \
        return reinterpret_cast<korvel::OrdinalRoutine>(&name);
#include "routines/ordinal_table.inc"
    default:
        return nullptr;
    }
}

/// The mangled symbol of each ordinal, as the DLL was linked with them
/// ("_Z6VecLenRK3XYZ @69 NONAME").
std::map<int, std::string> MangledByOrdinal() {
    std::map<int, std::string> mangled;
    std::ifstream in(KORVEL_TEST_LINK_DEF_FILE);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string symbol;
        std::string at;
        std::string noname;
        if (fields >> symbol >> at >> noname && at.size() > 1 && at[0] == '@' &&
            noname == "NONAME") {
            mangled[std::stoi(at.substr(1))] = symbol;
        }
    }
    return mangled;
}

class OrdinalExports : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA("korvel.dll");
        ASSERT_NE(module_, nullptr) << "korvel.dll not found beside the program";
    }
    void TearDown() override {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    FARPROC ByOrdinal(int n) const { return GetProcAddress(module_, MAKEINTRESOURCEA(n)); }
    FARPROC ByName(const std::string& name) const { return GetProcAddress(module_, name.c_str()); }

    HMODULE module_ = nullptr;
};

template <class Signature>
Signature* As(FARPROC p) {
    // Through void (*)(), the generic function pointer type, so that the
    // compiler does not warn about FARPROC's own signature.
    return reinterpret_cast<Signature*>(reinterpret_cast<void (*)()>(p));
}

TEST_F(OrdinalExports, EveryOrdinalGivesItsRoutine_AndNoRoutineHasAName) {
    const std::map<int, std::string> mangled = MangledByOrdinal();
    ASSERT_EQ(mangled.size(), sizeof kRows / sizeof kRows[0]);
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::to_string(row.ordinal) + " " + row.name);
        const FARPROC found = ByOrdinal(row.ordinal);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(reinterpret_cast<korvel::OrdinalRoutine>(found), Imported(row.ordinal));
        EXPECT_EQ(reinterpret_cast<korvel::OrdinalRoutine>(found),
                  korvel::RoutineByOrdinal(row.ordinal));
        EXPECT_EQ(ByName(row.name), nullptr) << "found by its source name";
        const auto symbol = mangled.find(row.ordinal);
        ASSERT_NE(symbol, mangled.end());
        EXPECT_EQ(ByName(symbol->second), nullptr) << "found by its symbol " << symbol->second;
    }
}

TEST_F(OrdinalExports, RoutinesCalledThroughTheirOrdinals) {
    auto* vecLen = As<double(const XYZ&)>(ByOrdinal(69));
    auto* vecDot = As<double(const XYZ&, const XYZ&)>(ByOrdinal(70));
    auto* vecCross = As<void(const XYZ&, const XYZ&, XYZ*)>(ByOrdinal(78));
    ASSERT_TRUE(vecLen && vecDot && vecCross);
    EXPECT_EQ(vecLen(XYZ(3, 4, 12)), 13.0);
    EXPECT_EQ(vecDot(XYZ(1, 2, 3), XYZ(4, -5, 6)), 12.0);
    XYZ out(9, 9, 9);
    vecCross(XYZ(1, 0, 0), XYZ(0, 1, 0), &out);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 1.0);
}

TEST_F(OrdinalExports, NamedExportsResolveByName) {
    const FARPROC infinite = ByName("INFINITE3D");
    ASSERT_NE(infinite, nullptr);
    EXPECT_EQ(reinterpret_cast<const void*>(infinite), static_cast<const void*>(&INFINITE3D));
    EXPECT_EQ(*reinterpret_cast<const double*>(infinite), 1.0e10);

    const FARPROC lookup = ByName("_ZN6korvel16RoutineByOrdinalEi");
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(As<korvel::OrdinalRoutine(int)>(lookup)(69),
              reinterpret_cast<korvel::OrdinalRoutine>(ByOrdinal(69)));
    EXPECT_NE(ByName("_ZN3CUI11GetDocumentEv"), nullptr);
    EXPECT_NE(ByName("_ZN7ixMtx4d6InvertEv"), nullptr);
    EXPECT_NE(ByName("_ZNK7ixVec3d3DotERKS_"), nullptr);
}

// The construction functions grow the caller's array inside the DLL and the
// caller frees that storage; the disposal functions delete inside the DLL
// objects the caller allocated. Both are sound because the DLL and this
// program share msvcrt.dll's heap (each links libstdc++ statically, whose
// operator new and delete are malloc and free).
TEST(DllBoundaryMemory, ConstructionFillsTheCallersArray) {
    CArray<ixCoord2d, ixCoord2d&> pts;
    ixCoord2d stale(7, 7);
    pts.Add(stale);
    ixCoord2d p(-5, 0);
    ixVec2d d(1, 0);
    ixCoord2d c(0, 0);
    ASSERT_EQ(LnCircIntersect(p, d, c, 2.0, pts), 1);
    ASSERT_EQ(pts.GetSize(), 2);
    const double x0 = pts.GetAt(0).x;
    const double x1 = pts.GetAt(1).x;
    EXPECT_EQ(x0 < x1 ? x0 : x1, -2.0);
    EXPECT_EQ(x0 < x1 ? x1 : x0, 2.0);
    EXPECT_EQ(pts.GetAt(0).y, 0.0);
    EXPECT_EQ(pts.GetAt(1).y, 0.0);
    // Grown by this program after the DLL grew it, then freed here.
    for (int i = 0; i < 100; ++i) {
        pts.Add(stale);
    }
    EXPECT_EQ(pts.GetSize(), 102);
}

TEST(DllBoundaryMemory, DisposalDeletesTheCallersObjects) {
    CPtrArray coords;
    CPtrArray vecs;
    for (int i = 0; i < 50; ++i) {
        coords.Add(new ixCoord3d(i, i, i));
        vecs.Add(i % 5 == 0 ? nullptr : new ixVec3d(i, 0, 0));
    }
    Eye3dTossICoords(coords);
    Eye3dTossIVecs(vecs);
    EXPECT_EQ(coords.GetSize(), 0);
    EXPECT_EQ(vecs.GetSize(), 0);
    DeleteiMtx4d(new ixMtx4d());
    DeleteiMtx4d(nullptr);
}

} // namespace
