// Golden bit patterns of the results built on sine, cosine, arc cosine, arc
// tangent and power: rotations about axes in space and in the plane,
// alignments, angles between vectors, rotation pairs, circle crossings and
// the uniform scale. Every machine must compute exactly these bits; CI runs
// this program a second time on an emulated processor without AVX2 or FMA.
//
// A second table holds results of arithmetic and square roots alone (matrix
// products, inverses and determinants, frames, points and boxes through a
// matrix, planar constructions, the elimination solvers): they call none of
// those functions, so they have these bits on every platform the library is
// built for (no fused multiply-add, IEEE double rounding), whatever C
// library it runs on; that table runs in every build.
//
// Each case hashes the bit patterns of all its output doubles (FNV-1a over
// the 64-bit patterns, in element order) and compares with the value this
// library computed when the table was written. A mismatch prints every
// output's bits, so that the differing element can be found.
#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gathers the results of one case as a flat list of doubles, which is reduced to a single hash.
// The helpers and the table lambdas fill it, and the tests reach them through GoldenCase, compare
// Hash with the stored value and stream Describe only when the two differ. The position of a value
// is part of the result, so the Add calls of a case must keep the order they had when its hash was
// stored. Numbers that a library call returns go into the list too, as doubles.
struct Outputs {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    // Copies the first 16 doubles of the object, so the elements enter the list in memory order.
    // This relies on the matrix starting with its 16 elements, stored without gaps.
    void Add(const ixMtx4d& m) {
        double e[16];
        std::memcpy(e, &m, sizeof e);
        values.insert(values.end(), e, e + 16);
    }
    // The same raw copy for the planar matrix, with 9 doubles. A change to the memory layout of
    // either matrix class would change the hashes even if the arithmetic stayed the same.
    void Add(const ixMtx3d& m) {
        double e[9];
        std::memcpy(e, &m, sizeof e);
        values.insert(values.end(), e, e + 9);
    }
    // Works on bit patterns, not on values, so 0.0 and -0.0 give different hashes although they
    // compare equal. An empty list returns the starting constant.
    std::uint64_t Hash() const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (double v : values) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int i = 0; i < 8; ++i) {
                // Takes the lowest byte first by shifting, which makes the result independent of
                // the machine's byte order. For 1.0, whose bits are 0x3ff0000000000000, the bytes
                // go in as six times 0x00, then 0xf0, then 0x3f.
                h ^= (bits >> (8 * i)) & 0xffu;
                h *= 0x100000001b3ull;
            }
        }
        return h;
    }
    std::string Describe() const {
        std::string text;
        // The longest line fits: 2 spaces, up to 24 characters for the number, 4 for the opening
        // bracket and 0x, 16 hex digits, 2 for the bracket and newline, and the terminator make
        // 49.
        char line[64];
        for (double v : values) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            // Seventeen significant digits are enough to tell any two different finite doubles
            // apart. The hex digits also show the sign of a zero and the payload of a NaN.
            std::snprintf(line, sizeof line, "  %.17g (0x%016llx)\n", v,
                          static_cast<unsigned long long>(bits));
            text += line;
        }
        return text;
    }
};

// The function is held as a plain pointer, so a lambda in the tables must not capture anything.
// The library is called only when a test runs the case, not while the table is set up.
struct GoldenCase {
    const char* name;
    Outputs (*compute)();
    std::uint64_t hash;
};

Outputs RotationAboutPoint(const ixCoord3d& p, const ixVec3d& axis, double angle) {
    Outputs out;
    out.Add(ixMtx4d(p, axis, angle));
    return out;
}

Outputs Alignment(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& q, const ixVec3d& e) {
    Outputs out;
    out.Add(ixMtx4d(p, d, q, e));
    return out;
}

Outputs PlanarRotation(const ixCoord2d& c, double angle) {
    Outputs out;
    out.Add(ixMtx3d(c, angle));
    return out;
}

// Hashes both forms of the same rotation, 20 values in all: three for the axis, one for the angle
// and 16 for the matrix.
Outputs RotationPair(const ixVec3d& a, const ixVec3d& b) {
    ixRot3d r(a, b);
    ixVec3d axis;
    // No real result is expected to be -1, so a GetAxis that left the angle unwritten would show
    // up in the hash.
    double angle = -1;
    r.GetAxis(&axis, &angle);
    ixMtx4d m;
    r.GetMatrix(&m);
    Outputs out;
    out.Add(axis.x);
    out.Add(axis.y);
    out.Add(axis.z);
    out.Add(angle);
    out.Add(m);
    return out;
}

Outputs Crossings(const ixCoord2d& c1, double r1, const ixCoord2d& c2, double r2) {
    CArray<ixCoord2d, ixCoord2d&> pts;
    Outputs out;
    // This call fills pts, so it must come before the loop. Its return value goes in first, and
    // each point then adds two values, so a lost or extra crossing changes the length of the list.
    out.Add(CircCircIntersect(c1, r1, c2, r2, pts));
    for (int i = 0; i < static_cast<int>(pts.GetSize()); ++i) {
        out.Add(pts[i].x);
        out.Add(pts[i].y);
    }
    return out;
}

// Angles are in radians: 2.0943951023931953 is a third of a full turn. A change to an input, or to
// what a helper adds, invalidates the stored hash of every case that uses it.
const GoldenCase kCases[] = {
    {"RotationAboutX_ThirdTurn",
     [] { return RotationAboutPoint(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), 2.0943951023931953); },
     0x89c8580e9e08db9ull},
    {"RotationAboutZ_OneRadianAboutPoint",
     [] { return RotationAboutPoint(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 1), 1.0); },
     0x8196e4a296a8b632ull},
    {"RotationAboutSkewAxis_SmallAngle",
     [] { return RotationAboutPoint(ixCoord3d(-4, 0.5, 7), ixVec3d(1, 2, 3), 1e-3); },
     0xef7a533b5a242606ull},
    {"RotationAboutSkewAxis_NearHalfTurn",
     [] { return RotationAboutPoint(ixCoord3d(10, -20, 30), ixVec3d(-0.3, 0.9, 0.1), 3.1); },
     0x16941b762f2f711bull},
    {"RotationAboutSkewAxis_LargeAngle",
     [] { return RotationAboutPoint(ixCoord3d(0, 0, 0), ixVec3d(2, -1, 5), 1234.5678); },
     0xd877e67ce8fca784ull},
    {"Alignment_XOntoY",
     [] {
         return Alignment(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), ixCoord3d(0, 0, 0),
                          ixVec3d(0, 1, 0));
     },
     0xf5a5338cde623595ull},
    {"Alignment_SkewWithMove",
     [] {
         // Neither direction has unit length (the squares are 2 and 5), so the case also depends
         // on how the lengths are divided out.
         return Alignment(ixCoord3d(1, 2, 3), ixVec3d(1, 1, 0), ixCoord3d(-5, 4, 0.25),
                          ixVec3d(0, 1, 2));
     },
     0x8695a1b3670e942bull},
    {"Alignment_Opposite",
     [] {
         // The directions are exactly opposite, so their cross product is zero and gives no
         // rotation axis. Any axis perpendicular to z would do for the half turn, and the hash
         // pins down the one the library picks.
         return Alignment(ixCoord3d(3, 0, 0), ixVec3d(0, 0, 1), ixCoord3d(0, 3, 0),
                          ixVec3d(0, 0, -1));
     },
     0x28cfd75a4a3f44f5ull},
    {"Alignment_NearlyParallel",
     [] {
         // The directions are only about 1e-4 radians apart, so their cross product, (0, 0, 1e-4),
         // is short but not zero.
         return Alignment(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), ixCoord3d(1, 1, 1),
                          ixVec3d(1, 1e-4, 0));
     },
     0xcad6eb67efc41a68ull},
    {"PlanarRotation_QuarterTurnAboutPoint",
     [] { return PlanarRotation(ixCoord2d(2, 3), 1.5707963267948966); }, 0xddd2bf1ae578e733ull},
    {"PlanarRotation_SmallAngle", [] { return PlanarRotation(ixCoord2d(-1, 0.5), 0.1); },
     0xb033d16f33b79e9eull},
    {"PlanarRotation_Negative", [] { return PlanarRotation(ixCoord2d(0, 0), -2.5); },
     0x8d2e4f3ab0919560ull},
    {"Angles_Vec3d",
     [] {
         Outputs out;
         out.Add(ixVec3d(1, 0, 0).AngleBetween(ixVec3d(1, 1, 0)));
         out.Add(ixVec3d(1, 2, 3).AngleBetween(ixVec3d(-3, 0.5, 2)));
         // Almost opposite vectors: the true angle is about 1e-9 short of pi. The squared length 1
         // + 1e-18 rounds to 1, so the cosine comes out as exactly -1 and no longer shows the
         // difference.
         out.Add(ixVec3d(1, 0, 0).AngleBetween(ixVec3d(-1, 1e-9, 0)));
         out.Add(ixVec3d(0.3, -0.4, 12).AngleBetween(ixVec3d(0.31, -0.4, 12)));
         return out;
     },
     0x622586e4987ba737ull},
    {"Angles_Vec2dAndVec4d",
     [] {
         Outputs out;
         out.Add(ixVec2d(3, 4).AngleBetween(ixVec2d(-4, 3.5)));
         out.Add(ixVec2d(1, 0).AngleBetween(ixVec2d(-1, -1e-6)));
         // The dot product is 8 and both squared lengths are 30, so the cosine is 8/30.
         out.Add(ixVec4d(1, 2, 3, 4).AngleBetween(ixVec4d(4, -3, 2, 1)));
         out.Add(ixVec4d(0, 0, 0, 1).AngleBetween(ixVec4d(0, 1e-3, 0, 1)));
         return out;
     },
     0xd024c3aa17003dbbull},
    {"Angles_Float",
     [] {
         // Converting a float to double is exact, so no bit of a single precision result would be
         // lost in the list.
         Outputs out;
         out.Add(ixVec3f(1, 2, 3).AngleBetween(ixVec3f(-3, 0.5f, 2)));
         out.Add(ixVec2f(3, 4).AngleBetween(ixVec2f(-4, 3.5f)));
         return out;
     },
     0x75cdec7ffd8335ceull},
    {"RotationPair_Skew", [] { return RotationPair(ixVec3d(1, 2, 3), ixVec3d(-2, 0.5, 1)); },
     0x3f8e963d375e8f2full},
    {"RotationPair_Perpendicular", [] { return RotationPair(ixVec3d(1, 0, 0), ixVec3d(0, 0, 2)); },
     0x6a2ecc76220ca6daull},
    {"CircleCrossings_TwoPoints", [] { return Crossings(ixCoord2d(0, 0), 5, ixCoord2d(6, 1), 4); },
     0xe8c94c28d43f4157ull},
    {"CircleCrossings_Offset",
     [] { return Crossings(ixCoord2d(-1.5, 2), 1, ixCoord2d(-0.8, 2.9), 0.7); },
     0xdb2ad6d0703e3f61ull},
    {"UniformScale_CubeRoot",
     [] {
         Outputs out;
         // A pure rotation has scale 1 in exact arithmetic; what is hashed here is the rounding
         // left in the computed value.
         out.Add(ixMtx4d(ixCoord3d(0, 0, 0), ixVec3d(1, 1, 1), 0.7).scaling());
         ixMtx4d m(ixCoord3d(1, 2, 3), ixVec3d(1, 0, 2), 0.4);
         m.set_scaling(3.0);
         // Added after set_scaling, so the hash covers the rescaled elements as well as the scale
         // read back from them.
         out.Add(m);
         out.Add(m.scaling());
         return out;
     },
     0x215cfe191edae198ull},
    {"Circle3Pts_InSpace",
     [] {
         // The centre and radius start with values that are not the answer, so outputs left
         // unwritten would change the hash. They are read in later statements, after the call has
         // finished.
         ixCoord3d centre(9, 9, 9);
         double radius = -1;
         Outputs out;
         out.Add(Circle3Pts(ixCoord3d(1, 0, 0.5), ixCoord3d(0, 2, 1), ixCoord3d(-1, -0.5, 3),
                            &centre, &radius));
         out.Add(centre.x);
         out.Add(centre.y);
         out.Add(centre.z);
         out.Add(radius);
         return out;
     },
     0x736d0ae36e02381bull},
};

// Results of +, -, *, / and square roots only: no case here reaches sine,
// cosine, arc cosine, arc tangent or power (CircleRad2Pts, for one, does:
// it crosses two circles).
const double kRows[16] = {2, 1, 0, 0, -1, 3, 1, 0, 0.5, 0, 4, 0, 1, 2, 3, 1};

// The two directions are perpendicular (-1 + 1 + 0 = 0) but not of unit length.
ixMtx4d Frame() {
    return ixMtx4d(ixCoord3d(1, -2, 3.5), ixVec3d(1, 1, 0), ixVec3d(-1, 1, 0.25));
}

// The count goes first, so an empty array still adds one value, 0, and two points give 2, x0, y0,
// x1, y1.
Outputs Points2d(const CArray<ixCoord2d, ixCoord2d&>& pts) {
    Outputs out;
    out.Add(static_cast<double>(pts.GetSize()));
    for (int i = 0; i < static_cast<int>(pts.GetSize()); ++i) {
        out.Add(pts[i].x);
        out.Add(pts[i].y);
    }
    return out;
}

// The two arguments must be different objects, since a vector may not insert a range of its own
// elements into itself.
void Append(Outputs& to, const Outputs& from) {
    to.values.insert(to.values.end(), from.values.begin(), from.values.end());
}

const GoldenCase kArithmeticCases[] = {
    {"Mtx4d_ProductInverseAdjointDeterminant",
     [] {
         const ixMtx4d a(kRows);
         // The matrix from kRows has determinant 2 * 12 + 4.5 = 28.5, well away from zero, which
         // keeps the product invertible.
         ixMtx4d p = a * Frame();
         p *= a;
         Outputs out;
         out.Add(p);
         out.Add(p.Determinant());
         ixMtx4d adj;
         out.Add(p.Adjoint(adj));
         out.Add(adj);
         // Comes last because p is added again afterwards: the determinant and the adjoint must be
         // taken from p before Invert has run.
         out.Add(p.Invert());
         out.Add(p);
         return out;
     },
     0x964cf432c4ed8d02ull},
    {"Mtx4d_FrameFromTwoDirections",
     [] {
         Outputs out;
         out.Add(Frame());
         // Unlike those in Frame, these directions are not perpendicular: their dot product is
         // about -23.1.
         out.Add(ixMtx4d(ixCoord3d(-7, 0.1, 2), ixVec3d(3, -4, 12), ixVec3d(0.3, 1e-3, -2)));
         return out;
     },
     0xeaaf2c9a3773d9f7ull},
    {"Vec3d_NormaliseCrossDotLength",
     [] {
         ixVec3d a(1, 2, 3), b(-3, 0.5, 2);
         // Normalises a copy, so that the cross and dot products below still use a as (1, 2, 3).
         // The cross product is (2.5, -11, 6.5), with squared length 169.5.
         const ixVec3d n = ixVec3d(a).Normalize(), c = a.Cross(b);
         Outputs out;
         out.Add(n.x);
         out.Add(n.y);
         out.Add(n.z);
         out.Add(c.x);
         out.Add(c.y);
         out.Add(c.z);
         out.Add(a.Dot(b));
         out.Add(c.Length());
         out.Add(c.LengthSq());
         return out;
     },
     0xc8aaa0f54616e5e3ull},
    {"PointVectorAndBoxThroughAMatrix",
     [] {
         const ixMtx4d m = ixMtx4d(kRows) * Frame();
         const ixCoord3d p = ixCoord3d(1.25, -2, 3) * m;
         const ixVec3d v = ixVec3d(-1, 0.5, 2) * m;
         const ixBox3d box = ixBox3d(ixCoord3d(-1, -2, -3), ixCoord3d(4, 0.5, 6)) * m;
         Outputs out;
         out.Add(p.x);
         out.Add(p.y);
         out.Add(p.z);
         out.Add(v.x);
         out.Add(v.y);
         out.Add(v.z);
         for (long axis = 0; axis < 3; ++axis) {
             out.Add(box.get_min(axis));
             out.Add(box.get_max(axis));
         }
         return out;
     },
     0xbdaa50a37dacfeacull},
    {"PlanarCircle3Pts",
     [] {
         ixCoord2d centre(9, 9);
         double radius = -1;
         Outputs out;
         out.Add(Circle3Pts(ixCoord2d(1, 0.5), ixCoord2d(-2, 3), ixCoord2d(0.25, -4), &centre,
                            &radius));
         out.Add(centre.x);
         out.Add(centre.y);
         out.Add(radius);
         return out;
     },
     0xeb79cd422be29078ull},
    {"PlanarLineCrossingsAndTangentCircles",
     [] {
         ixCoord2d p1(0, 0), p2(5, -1), c(1, 1);
         ixVec2d d1(1, 0.3), d2(-0.4, 1);
         ixCoord2d x(9, 9);
         double t1 = -1, t2 = -1;
         Outputs out;
         // The lines meet near (4.107, 1.232), at 4.107 times d1 from p1 and 2.232 times d2 from
         // p2.
         out.Add(LnLnIntersect(p1, d1, p2, d2, &x, &t1, &t2));
         out.Add(x.x);
         out.Add(x.y);
         out.Add(t1);
         out.Add(t2);
         CArray<ixCoord2d, ixCoord2d&> pts;
         out.Add(LnCircIntersect(p1, d1, c, 2.5, pts));
         // The points must be copied out here, because the next call uses pts for its own results.
         Append(out, Points2d(pts));
         out.Add(CirTangentToTwoLinesRadius(p1, d1, p2, d2, 0.75, pts));
         Append(out, Points2d(pts));
         return out;
     },
     0xe57e10768cb5f5cdull},
    {"EliminationSolvers",
     [] {
         // In each row the diagonal element outweighs the others together, as in 4 against 1 + 0.5
         // + 2, so the system has exactly one solution. The same holds for a2.
         double a[16] = {4, -1, 0.5, 2, 1, 5, -2, 0, 0.25, 3, 6, -1, 2, 0, 1, 7};
         double b[4] = {1, -2, 3.5, 0.125};
         Outputs out;
         out.Add(GaussEliminationSolver(4, a, 1, b));
         // The solver is given b as its right-hand side, and the same array is read back after the
         // call; what is left in a is not hashed.
         for (double v : b) {
             out.Add(v);
         }
         double a2[9] = {3, 1, -1, 2, -4, 0.5, -1, 0.5, 5};
         double b2[3] = {2, -1, 0.75};
         out.Add(LinrGaus(a2, b2, 3));
         for (double v : b2) {
             out.Add(v);
         }
         return out;
     },
     0x7cc5e8857faefad8ull},
};

// Every build: these results are the same bits whichever C library and
// transcendental functions the library was built with.
TEST(GoldenBits, ArithmeticCases_HashToTheirGoldenValuesOnEveryPlatform) {
    for (const GoldenCase& c : kArithmeticCases) {
        const Outputs out = c.compute();
        // EXPECT_EQ lets the loop go on, so one run reports every case that differs. The message
        // gives the computed hash in hex, without leading zeros, and std::dec then resets the
        // stream.
        EXPECT_EQ(c.hash, out.Hash())
            << c.name << std::hex << ": 0x" << out.Hash() << std::dec << "\n"
            << out.Describe();
    }
}

TEST(GoldenBits, EveryCase_HashesToItsGoldenValue) {
#if !KORVEL_MATH_SLEEF
    // The skip returns from the test body, so the loop below does not run. An undefined
    // KORVEL_MATH_SLEEF counts as 0 in the condition and leads here too.
    GTEST_SKIP() << "built with the C library's transcendental functions, whose last bit depends "
                    "on the processor: the golden bits hold only with SLEEF";
#endif
    for (const GoldenCase& c : kCases) {
        const Outputs out = c.compute();
        EXPECT_EQ(c.hash, out.Hash())
            << c.name << std::hex << ": 0x" << out.Hash() << std::dec << "\n"
            << out.Describe();
    }
}

// The hash tells apart results that differ in one bit of one element.
TEST(GoldenBits, Hash_ChangesWithTheLastBitOfAnyElement) {
    Outputs a;
    a.Add(ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 1), 1.0));
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        // Starts from a fresh copy each time, so exactly one element differs from a.
        Outputs b = a;
        std::uint64_t bits;
        std::memcpy(&bits, &b.values[i], sizeof bits);
        // Flips the lowest bit, which turns 1.0 into 1 + 2^-52. The hashes must then differ: xor
        // with a byte and multiplication by an odd number modulo 2^64 can both be undone, so a
        // difference in a single byte survives all later steps.
        bits ^= 1u;
        std::memcpy(&b.values[i], &bits, sizeof bits);
        EXPECT_NE(a.Hash(), b.Hash()) << "element " << i;
    }
}

} // namespace
