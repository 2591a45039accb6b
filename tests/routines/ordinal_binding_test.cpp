// Tests of the binding of the numbered routines to their ordinals.
//
// The table (routines/ordinal_table.inc) is held to the numbers a routine
// may take, one routine per number; the lookup is held to a list of
// (ordinal, routine) pairs written out here independently of the table; the
// module-definition file the build writes from the table, and the "Ordinal
// N." doc comments of the routine headers, are held to the table line for
// line.
#include <korvel/legacy/points.h>
#include <korvel/routines/angles.h>
#include <korvel/routines/box_routines.h>
#include <korvel/routines/dense_solvers.h>
#include <korvel/routines/exchanges.h>
#include <korvel/routines/matrix_algebra.h>
#include <korvel/routines/ordinals.h>
#include <korvel/routines/planar_lines.h>
#include <korvel/routines/polygon.h>
#include <korvel/routines/predicates.h>
#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>
#include <korvel/routines/transform_builders.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef KORVEL_TEST_DEF_FILE
#error "KORVEL_TEST_DEF_FILE must name the generated module-definition file"
#endif
#ifndef KORVEL_TEST_ROUTINE_HEADERS
#error "KORVEL_TEST_ROUTINE_HEADERS must name the folder of the routine headers"
#endif

namespace {

using korvel::OrdinalRoutine;

// Turns a routine of any signature into the one pointer type the lookup returns, so routines of
// different signatures can share a list and be compared. The signature is deduced from the
// argument, so a routine name with several overloads would not compile here. The result is good
// for comparing; a call has to go through the original signature again.
template <class Signature>
OrdinalRoutine Address(Signature* routine) {
    return reinterpret_cast<OrdinalRoutine>(routine);
}

// One entry of the table. Name and address both come from the same macro argument, so within a row
// they cannot disagree; only the ordinal can be wrong for the routine.
struct Row {
    int ordinal;
    std::string name;
    OrdinalRoutine routine;
};

// The table's rows as the table states them, duplicates included.
std::vector<Row> TableRows() {
    // The table is included inside this initializer list, so each entry must expand to one element
    // with its own trailing comma: KORVEL_ORDINAL(69, VecLen) becomes {69, "VecLen",
    // Address(&VecLen)},. Rows keep the order of the table, which the module-definition test
    // relies on when it compares by position.
    return {
#define KORVEL_ORDINAL(n, name) {n, #name, Address(&name)},
#include "routines/ordinal_table.inc"
    };
}

bool IsRoutineOrdinal(int n) {
    // The three ranges hold 40 + 57 + 9 = 106 numbers. The gaps are 41-42 and 100-102.
    return (n >= 1 && n <= 40) || (n >= 43 && n <= 99) || (n >= 103 && n <= 111);
}

TEST(OrdinalTable, EveryOrdinalIsBoundAtMostOnce) {
    std::map<int, std::string> first;
    for (const Row& row : TableRows()) {
        // When the ordinal is already present, emplace changes nothing and returns the earlier
        // entry, so the failure message can name both routines that claim the number.
        const auto [at, inserted] = first.emplace(row.ordinal, row.name);
        EXPECT_TRUE(inserted) << "ordinal " << row.ordinal << " is bound to " << at->second
                              << " and to " << row.name;
    }
}

TEST(OrdinalTable, EveryRoutineIsBoundOnceAndToARoutineOrdinal) {
    std::set<std::string> names;
    // Addresses are collected apart from names because two different names could still lead to one
    // function. The check depends on distinct functions having distinct addresses, so a link step
    // that merges identical function bodies would make it fail.
    std::set<OrdinalRoutine> routines;
    for (const Row& row : TableRows()) {
        EXPECT_TRUE(IsRoutineOrdinal(row.ordinal))
            << row.name << " has ordinal " << row.ordinal << ", outside 1-40, 43-99, 103-111";
        // A set's insert returns false in second when the value is already there, which is how a
        // repeat is noticed.
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is bound twice";
        EXPECT_TRUE(routines.insert(row.routine).second) << row.name << "'s address is bound twice";
    }
}

// Over a range well beyond every ordinal: a number gives a routine exactly
// when the table binds it, that row's routine under that row's name.
TEST(OrdinalTable, LookupGivesARoutineExactlyForTheTablesRows) {
    // Keyed by ordinal for the search below. If the table repeats a number, the first row stays
    // and the later one is dropped here; the duplicate itself is reported by
    // EveryOrdinalIsBoundAtMostOnce.
    std::map<int, Row> rows;
    for (const Row& row : TableRows()) {
        rows.emplace(row.ordinal, row);
    }
    // The sweep takes in zero, the negatives, both gaps and the numbers past 111, so an entry the
    // lookup has but the table lacks shows up as well as the reverse.
    for (int n = -300; n <= 300; ++n) {
        const auto row = rows.find(n);
        if (row == rows.end()) {
            EXPECT_EQ(nullptr, korvel::RoutineByOrdinal(n)) << n;
            EXPECT_EQ(nullptr, korvel::RoutineNameByOrdinal(n)) << n;
        } else {
            EXPECT_EQ(row->second.routine, korvel::RoutineByOrdinal(n)) << n;
            // Fatal, because the next line compares a std::string with this pointer, and doing so
            // with null is undefined behaviour. A failure here ends the test and leaves the higher
            // numbers unchecked.
            ASSERT_NE(nullptr, korvel::RoutineNameByOrdinal(n)) << n;
            EXPECT_EQ(row->second.name, korvel::RoutineNameByOrdinal(n)) << n;
        }
    }
}

// The same three facts as Row, but here the name is typed separately from the address, so a slip
// in this list shows up as a mismatch with the lookup.
struct Bound {
    int ordinal;
    const char* name;
    OrdinalRoutine routine;
};

// Each routine under the number hosts bind it by, written out from the
// routines' contracts, not from the table.
const Bound kBound[] = {
    // Point and vector primitives.
    {69, "VecLen", Address(&VecLen)},
    {70, "VecDot", Address(&VecDot)},
    {78, "VecCross", Address(&VecCross)},
    {77, "VecUnitCross", Address(&VecUnitCross)},
    {71, "VecTriple", Address(&VecTriple)},
    {73, "PtPtSub", Address(&PtPtSub)},
    {74, "PtPtDiff", Address(&PtPtDiff)},
    {75, "PtPtUnitDir", Address(&PtPtUnitDir)},
    {76, "NormalizeComps", Address(&NormalizeComps)},
    {107, "VecNormalize", Address(&VecNormalize)},
    {33, "PtPtDist", Address(&PtPtDist)},
    {34, "PtsDist", Address(&PtsDist)},
    {36, "PtPtDistCoords", Address(&PtPtDistCoords)},
    {109, "PtPtDist2d", Address(&PtPtDist2d)},
    {8, "TriangleArea", Address(&TriangleArea)},
    {15, "TriangleNormal", Address(&TriangleNormal)},
    {9, "VertexAngle", Address(&VertexAngle)},
    {72, "UnitVecAngle", Address(&UnitVecAngle)},
    {44, "SafeAcos", Address(&SafeAcos)},
    {14, "OffsetPts", Address(&OffsetPts)},
    // Plain 4x4 matrix algebra and point mapping.
    {48, "MtxIdentity", Address(&MtxIdentity)},
    {50, "MtxMul", Address(&MtxMul)},
    {7, "Det3x3", Address(&Det3x3)},
    {47, "MtxDet", Address(&MtxDet)},
    {49, "MtxInverse", Address(&MtxInverse)},
    {79, "PtMulMtx", Address(&PtMulMtx)},
    {80, "PtTransform", Address(&PtTransform)},
    {81, "PtInvTransform", Address(&PtInvTransform)},
    {29, "TransformedX", Address(&TransformedX)},
    {30, "TransformedY", Address(&TransformedY)},
    {31, "TransformedZ", Address(&TransformedZ)},
    {82, "Pt2dTransform", Address(&Pt2dTransform)},
    // Plain 4x4 transform builders.
    {55, "MtxTranslation", Address(&MtxTranslation)},
    {58, "MtxRotX", Address(&MtxRotX)},
    {59, "MtxRotY", Address(&MtxRotY)},
    {60, "MtxRotZ", Address(&MtxRotZ)},
    {66, "MtxScaling", Address(&MtxScaling)},
    {64, "MtxAxisScale", Address(&MtxAxisScale)},
    {53, "MtxCycleAxes", Address(&MtxCycleAxes)},
    {54, "MtxCycleAxesBack", Address(&MtxCycleAxesBack)},
    {56, "MtxToNormalFrame", Address(&MtxToNormalFrame)},
    {57, "MtxFromNormalFrame", Address(&MtxFromNormalFrame)},
    {62, "MtxRotAboutLn", Address(&MtxRotAboutLn)},
    {63, "MtxRotAboutPt", Address(&MtxRotAboutPt)},
    {65, "MtxMirrorPlane", Address(&MtxMirrorPlane)},
    {67, "MtxScaleAboutPt", Address(&MtxScaleAboutPt)},
    {68, "MtxScaleAboutPtXYZ", Address(&MtxScaleAboutPtXYZ)},
    {32, "Mtx3PtsFrame", Address(&Mtx3PtsFrame)},
    {61, "MtxRotVecToVec", Address(&MtxRotVecToVec)},
    // Spatial line and plane routines.
    {39, "PtLnDist", Address(&PtLnDist)},
    {22, "PtSegDist", Address(&PtSegDist)},
    {37, "PtLnFoot", Address(&PtLnFoot)},
    {35, "Plane3Pts", Address(&Plane3Pts)},
    {23, "PtPlaneDist", Address(&PtPlaneDist)},
    {24, "PtPlaneProjectCoef", Address(&PtPlaneProjectCoef)},
    {106, "PtPlaneProject", Address(&PtPlaneProject)},
    {25, "PlaneProjUnitDir", Address(&PlaneProjUnitDir)},
    {105, "LnPlaneIntersect", Address(&LnPlaneIntersect)},
    // Dense and tridiagonal solvers and least squares.
    {5, "GaussSolvePivot", Address(&GaussSolvePivot)},
    {6, "GaussSolve4", Address(&GaussSolve4)},
    {2, "TridiagSolve4", Address(&TridiagSolve4)},
    {4, "LeastSquaresQR", Address(&LeastSquaresQR)},
    {3, "LeastSquaresQR4", Address(&LeastSquaresQR4)},
    {51, "DenseMtxTranspose", Address(&DenseMtxTranspose)},
    {52, "DenseMtxMul", Address(&DenseMtxMul)},
    // Planar line and segment routines.
    {38, "LnCoef2Pts", Address(&LnCoef2Pts)},
    {16, "LnCoefPtDir", Address(&LnCoefPtDir)},
    {17, "PtLnFoot2d", Address(&PtLnFoot2d)},
    {18, "PtSegParam2d", Address(&PtSegParam2d)},
    {19, "PtSegNearest2d", Address(&PtSegNearest2d)},
    {20, "PtLnDist2d", Address(&PtLnDist2d)},
    {21, "PtSegDist2d", Address(&PtSegDist2d)},
    {26, "LnLnIntersectPts", Address(&LnLnIntersectPts)},
    {27, "RaySegIntersect2d", Address(&RaySegIntersect2d)},
    {28, "SegSegIntersect2d", Address(&SegSegIntersect2d)},
    {110, "LnLnParams2d", Address(&LnLnParams2d)},
    {40, "LnConicIntersect", Address(&LnConicIntersect)},
    // Tolerance predicates and coplanarity tests.
    {89, "IsValEqual", Address(&IsValEqual)},
    {46, "IsPtPtSame", Address(&IsPtPtSame)},
    {88, "IsVecZero", Address(&IsVecZero)},
    {87, "IsVecNull", Address(&IsVecNull)},
    {90, "IsPtPtNear2d", Address(&IsPtPtNear2d)},
    {91, "IsPtPtNear", Address(&IsPtPtNear)},
    {92, "IsVecSameDir", Address(&IsVecSameDir)},
    {93, "IsVecParallel", Address(&IsVecParallel)},
    {95, "IsTriangleValid", Address(&IsTriangleValid)},
    {94, "IsPtsCollinear", Address(&IsPtsCollinear)},
    {97, "IsPtOnPlane", Address(&IsPtOnPlane)},
    {96, "IsPlaneSame", Address(&IsPlaneSame)},
    {98, "IsPtsCoplanar", Address(&IsPtsCoplanar)},
    {99, "IsPtsCoplanarW", Address(&IsPtsCoplanarW)},
    // Point-in-polygon tests.
    {103, "IsPtInPolygon", Address(&IsPtInPolygon)},
    {104, "IsPtInPolygonTol", Address(&IsPtInPolygonTol)},
    // Box routines.
    {84, "IsBoxBoxIntersect", Address(&IsBoxBoxIntersect)},
    {85, "IsBox3Intersect", Address(&IsBox3Intersect)},
    {86, "BoxBoxSpanAlongDir", Address(&BoxBoxSpanAlongDir)},
    {83, "TriListToBoxes", Address(&TriListToBoxes)},
    // Angle, rounding and exchange routines.
    {43, "PtPtAngle2d", Address(&PtPtAngle2d)},
    {108, "PtPtDirAngle", Address(&PtPtDirAngle)},
    {45, "PtPtAtan2", Address(&PtPtAtan2)},
    {111, "RoundTo", Address(&RoundTo)},
    {1, "SwapBytes", Address(&SwapBytes)},
    {10, "SwapDouble", Address(&SwapDouble)},
    {11, "SwapXY", Address(&SwapXY)},
    {13, "SwapXYZ", Address(&SwapXYZ)},
    {12, "SwapXYZW", Address(&SwapXYZW)},
};

// The binding is complete: every number a routine may take is bound, so the
// table holds exactly the 106 ordinals 1-40, 43-99 and 103-111.
TEST(OrdinalTable, BindsExactlyTheHundredAndSixRoutineOrdinals) {
    std::set<int> bound;
    for (const Row& row : TableRows()) {
        bound.insert(row.ordinal);
    }
    std::set<int> expected;
    for (int n = 1; n <= 111; ++n) {
        // The last range needs no upper test because the loop stops at 111. The ranges are spelled
        // out again rather than taken from IsRoutineOrdinal, so a change to the permitted numbers
        // has to be made in both places.
        if (n <= 40 || (n >= 43 && n <= 99) || n >= 103) {
            expected.insert(n);
        }
    }
    // Guards the expectation itself: a mistyped range above would change this count before the
    // table is even considered.
    EXPECT_EQ(106u, expected.size());
    EXPECT_EQ(expected, bound);
    // The set swallows repeated ordinals, so the number of rows is checked too: 106 rows giving
    // 106 distinct numbers leaves no room for a duplicate.
    EXPECT_EQ(106u, TableRows().size());
    // Keeps the handwritten list in step with the table. A routine added to the table but not to
    // kBound would otherwise go untested by the next test.
    EXPECT_EQ(106u, std::size(kBound));
}

// The address the lookup gives is the routine's own: the one this program
// takes by name, as a host binding by name would (one address per function
// in every module).
TEST(RoutineByOrdinal, GivesEachRoutineUnderItsNumber) {
    for (const Bound& b : kBound) {
        EXPECT_EQ(b.routine, korvel::RoutineByOrdinal(b.ordinal)) << b.name << " at " << b.ordinal;
        const char* name = korvel::RoutineNameByOrdinal(b.ordinal);
        ASSERT_NE(nullptr, name) << b.ordinal;
        EXPECT_STREQ(b.name, name) << b.ordinal;
    }
}

// Calls through the typed lookup reach the routines: crafted inputs with
// literal answers, for routines taking references, pointers, matrices and
// records by value.
TEST(RoutineByOrdinal, CallsThroughTheTypedLookupReachTheRoutines) {
    // The signature is given by hand, and the stored pointer no longer carries the real one, so
    // the compiler cannot check the match. It must be the routine's exact signature, since a call
    // through a different function type is undefined behaviour.
    auto* vecLen = korvel::RoutineByOrdinalAs<double(const XYZ&)>(69);
    ASSERT_NE(nullptr, vecLen);
    // The 3-4-5 triangle: 9 + 16 = 25, whose root is exact, so plain equality is enough.
    EXPECT_EQ(5.0, vecLen(XYZ(3, 4, 0)));

    auto* ptLnDist = korvel::RoutineByOrdinalAs<double(const XYZ&, const XYZ&, const XYZ&)>(39);
    ASSERT_NE(nullptr, ptLnDist);
    // The two last points span the x axis, and (0, 3, 0) lies 3 above it.
    EXPECT_EQ(3.0, ptLnDist(XYZ(0, 3, 0), XYZ(0, 0, 0), XYZ(2, 0, 0)));

    auto* offsetPts = korvel::RoutineByOrdinalAs<void(XYZW*, int, double, double, double)>(14);
    ASSERT_NE(nullptr, offsetPts);
    XYZW pts[2] = {XYZW(1, 2, 3, 4), XYZW(5, 6, 7, 8)};
    // With 0 as the second argument the first point still moves and the second stays at x = 5, so
    // that argument is not a count of points. The offsets reach x, y and z only; w keeps its 4.
    offsetPts(pts, 0, 10, 20, 30);
    EXPECT_EQ(11.0, pts[0].x);
    EXPECT_EQ(33.0, pts[0].z);
    EXPECT_EQ(4.0, pts[0].w);
    EXPECT_EQ(5.0, pts[1].x);

    auto* identity = korvel::RoutineByOrdinalAs<void(double[4][4])>(48);
    ASSERT_NE(nullptr, identity);
    double m[4][4];
    // Filled with 7 beforehand so that the zeros and ones checked below can only have come from
    // the routine.
    for (auto& row : m) {
        for (double& e : row) {
            e = 7;
        }
    }
    identity(m);
    EXPECT_EQ(1.0, m[0][0]);
    EXPECT_EQ(0.0, m[0][1]);
    EXPECT_EQ(0.0, m[3][0]);
    EXPECT_EQ(1.0, m[3][3]);

    using LnPlane = int(XYZ, XYZ, XYZ, XYZ, double*, XYZ*);
    auto* lnPlane = korvel::RoutineByOrdinalAs<LnPlane>(105);
    ASSERT_NE(nullptr, lnPlane);
    double t = 0;
    XYZ hit(9, 9, 9);
    // The line runs from z = -1 to z = 1 and the plane is z = 0, so -1 + t * 2 = 0 gives t = 0.5.
    // Were the second argument a direction, t would be 1. The normal has length 7, which must not
    // affect t. The check is fatal because t and hit mean something only after a result of 1.
    ASSERT_EQ(1, lnPlane(XYZ(0, 0, -1), XYZ(0, 0, 1), XYZ(0, 0, 0), XYZ(0, 0, 7), &t, &hit));
    EXPECT_EQ(0.5, t);
    EXPECT_EQ(0.0, hit.z);
}

// The named exports' numbers on Windows, numbers past the last routine, zero
// and the negatives.
TEST(RoutineByOrdinal, UnboundNumbersGiveNull) {
    // Covers the numbers next to each bound range, both gaps in full, the negative of a bound
    // ordinal (-39), and the two int extremes, where arithmetic on the number before a range check
    // could overflow.
    for (int n : {0, 41, 42, 100, 101, 102, 112, 113, 1000, -1, -39, INT_MIN, INT_MAX}) {
        EXPECT_EQ(nullptr, korvel::RoutineByOrdinal(n)) << n;
        EXPECT_EQ(nullptr, korvel::RoutineNameByOrdinal(n)) << n;
        // The typed form must pass the null through, so that a host can test its result before
        // calling.
        EXPECT_EQ(nullptr, korvel::RoutineByOrdinalAs<double(const XYZ&)>(n)) << n;
    }
}

// Reads a text file into lines without their endings. A final newline adds no extra element, but a
// blank line does. An unreadable file records a failure and gives an empty list, so callers must
// not assume there is a first line.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(in) << "cannot read " << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return left when a file with CRLF endings is read where line endings
        // are not translated, so both kinds compare equal. The empty test comes first because
        // back() on an empty string is undefined.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(ModuleDefinitionFile, ExportsEachRowUnderItsNumberAloneLineForLine) {
    const std::vector<std::string> lines = Lines(KORVEL_TEST_DEF_FILE);
    const std::vector<Row> rows = TableRows();
    // One line for the EXPORTS header plus one for each row. It is fatal because the code below
    // indexes lines by row; an unreadable file stops here with 0 lines.
    ASSERT_EQ(rows.size() + 1, lines.size());
    EXPECT_EQ("EXPORTS", lines[0]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::ostringstream expected;
        // Row 69 must read "    VecLen @69 NONAME", spacing included. In a module-definition file
        // NONAME exports the routine by ordinal only, leaving its name out of the export table.
        expected << "    " << rows[i].name << " @" << rows[i].ordinal << " NONAME";
        EXPECT_EQ(expected.str(), lines[i + 1]) << "line " << i + 2;
    }
}

// What one header comment claims. The field where holds "file:line" of the block's opening line,
// used only in failure messages.
struct OrdinalComment {
    int ordinal;
    std::string name;
    std::string where;
};

// Every doc comment block of the routine headers that begins "/// Ordinal
// N." with the declaration it documents, the first line after the block.
std::vector<OrdinalComment> OrdinalComments(std::vector<std::string>* faults) {
    const std::regex opening(R"(^\s*///\s*Ordinal\s+([0-9]+)\.)");
    const std::regex comment(R"(^\s*///)");
    // Captures the identifier directly before the first parenthesis: in "KORVEL_ROUTINE double
    // VecLen(" that is VecLen. The word boundary stops the greedy part before it from eating into
    // the name. Macro, name and parenthesis must stand on one line to be recognised.
    const std::regex declaration(R"(^\s*KORVEL_ROUTINE\b[^(]*\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    std::vector<std::filesystem::path> headers;
    for (const auto& entry : std::filesystem::directory_iterator(KORVEL_TEST_ROUTINE_HEADERS)) {
        if (entry.path().extension() == ".h") {
            headers.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the failures come out in the same
    // order on each run.
    std::sort(headers.begin(), headers.end());
    std::vector<OrdinalComment> found;
    for (const auto& header : headers) {
        const std::vector<std::string> lines = Lines(header);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::smatch m;
            // A line opens a block only if the line above is not a /// comment, so "/// Ordinal
            // 5." in the middle of a block is passed over. Testing i == 0 first keeps lines[i - 1]
            // in range.
            const bool blockStart = i == 0 || !std::regex_search(lines[i - 1], comment);
            if (!blockStart || !std::regex_search(lines[i], m, opening)) {
                continue;
            }
            const int ordinal = std::stoi(m[1]);
            const std::string where = header.filename().string() + ":" + std::to_string(i + 1);
            std::size_t j = i + 1;
            // Steps over the rest of the block. A block that ends the file leaves j equal to
            // lines.size(), which is why the test below checks that before reading lines[j].
            while (j < lines.size() && std::regex_search(lines[j], comment)) {
                ++j;
            }
            std::smatch d;
            if (j == lines.size() || !std::regex_search(lines[j], d, declaration)) {
                // A blank line between block and declaration also lands here. The fault is handed
                // back instead of ending the scan, so one run reports every such block.
                faults->push_back(where + ": \"Ordinal " + std::to_string(ordinal) +
                                  ".\" documents no KORVEL_ROUTINE declaration");
                continue;
            }
            found.push_back({ordinal, d[1], where});
        }
    }
    return found;
}

TEST(OrdinalDocComments, AgreeWithTheTable) {
    std::vector<std::string> faults;
    const std::vector<OrdinalComment> comments = OrdinalComments(&faults);
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
    // Agreement is checked both ways: each comment must name a bound routine with the same number,
    // and each bound routine must have a comment. Looking up by name lets a wrong number be
    // reported against its routine.
    std::map<std::string, int> table;
    for (const Row& row : TableRows()) {
        table.emplace(row.name, row.ordinal);
    }
    std::map<std::string, int> documented;
    for (const OrdinalComment& c : comments) {
        const auto row = table.find(c.name);
        if (row == table.end()) {
            ADD_FAILURE() << c.where << ": " << c.name << " says ordinal " << c.ordinal
                          << " but the table does not bind it";
        } else {
            EXPECT_EQ(row->second, c.ordinal) << c.where << ": " << c.name;
        }
        // Recorded even when the number is wrong or the name unknown, so the closing loop reports
        // a routine as undocumented only when it has no such comment at all.
        EXPECT_TRUE(documented.emplace(c.name, c.ordinal).second)
            << c.where << ": " << c.name << " is documented twice";
    }
    for (const auto& [name, ordinal] : table) {
        EXPECT_EQ(1u, documented.count(name))
            << name << " (ordinal " << ordinal << ") has no \"Ordinal " << ordinal
            << ".\" doc comment in the routine headers";
    }
}

} // namespace
