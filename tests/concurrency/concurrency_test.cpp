// Several threads call every family on the same read-only inputs at once and
// must compute the bits of a single-threaded run; the containers' exceptions
// are thrown and caught on all threads at once. The shared inputs include
// legacy points, transforms, boxes and plain matrices that the coordinate
// systems, the boxes and the numbered routines read in place (MtxMul takes
// the same shared matrices on every thread, through its non-const
// parameters, and must only read them; the point-in-polygon tests read a
// shared polygon and TriListToBoxes a shared list); the ordinal lookup is
// called from every thread. The text records are saved to, and loaded from, memory
// streams of each thread's own. Each thread also writes its own values to
// the legacy transform's spare element (the target of out-of-range element
// access), which is one per thread, and must read back what it wrote. Built
// under ThreadSanitizer by the tsan preset, which reports any data race as a
// failure.
#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include "windows/temp_file.h"
#endif

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 100;
constexpr int kPoints = 64;

XYZ LegacyPoint(const ixCoord3d& p) {
    return XYZ(p.x, p.y, p.z);
}

VECTOR LegacyVector(const ixVec3d& v) {
    return VECTOR(v.x, v.y, v.z);
}

// A plain matrix of the numbered routines, as an element of a vector.
struct Plain4 {
    double m[4][4];
};

// The shared inputs: written once before any thread starts, then only read.
struct Inputs {
    std::vector<ixCoord3d> points;
    std::vector<ixVec3d> dirs;
    std::vector<ixCoord2d> points2;
    std::vector<ixVec2d> dirs2;
    std::vector<double> angles;
    std::vector<double> system; // 4x4 coefficients, row by row
    std::vector<double> rhs;    // 4 values
    std::vector<XYZ> xyz;       // the points as legacy records
    std::vector<TRANSF> frames;
    std::vector<BOX> boxes;
    std::vector<BOX3D> boxes3;
    std::vector<Plain4> matrices;
    std::vector<XY> polygon;        // a closed star-shaped polygon, first point repeated
    std::vector<TriNode> triangles; // one linked list through all of them
    double planar[3][3];
};

const Inputs& SharedInputs() {
    static const Inputs inputs = [] {
        Inputs in;
        std::mt19937_64 rng(0x6b6f7276656c7468ull);
        std::uniform_real_distribution<double> u(-10.0, 10.0);
        for (int i = 0; i < kPoints; ++i) {
            in.points.emplace_back(u(rng), u(rng), u(rng));
            in.dirs.emplace_back(u(rng), u(rng), u(rng));
            in.points2.emplace_back(u(rng), u(rng));
            in.dirs2.emplace_back(u(rng), u(rng));
            in.angles.push_back(u(rng));
        }
        for (int i = 0; i < 16; ++i) {
            in.system.push_back(u(rng) + (i % 5 == 0 ? 20.0 : 0.0));
        }
        for (int i = 0; i < 4; ++i) {
            in.rhs.push_back(u(rng));
        }
        for (int i = 0; i < kPoints; ++i) {
            in.xyz.push_back(LegacyPoint(in.points[i]));
            in.frames.emplace_back(in.xyz[i], LegacyVector(in.dirs[i]),
                                   LegacyVector(in.dirs[(i + 1) % kPoints]));
            const double x = u(rng) / 2, y = u(rng) / 2, z = u(rng) / 2;
            const double dx = std::fabs(u(rng)) * 0.8, dy = std::fabs(u(rng)) * 0.8,
                         dz = std::fabs(u(rng)) * 0.8;
            in.boxes.emplace_back(x - dx, y - dy, x + dx, y + dy);
            in.boxes3.emplace_back(x - dx, y - dy, z - dz, x + dx, y + dy, z + dz);
            Plain4 m;
            for (int k = 0; k < 16; ++k) {
                m.m[k / 4][k % 4] = u(rng) + (k % 5 == 0 ? 20.0 : 0.0);
            }
            in.matrices.push_back(m);
        }
        for (int k = 0; k < 9; ++k) {
            in.planar[k / 3][k % 3] = u(rng);
        }
        constexpr int kCorners = 24;
        for (int k = 0; k < kCorners; ++k) {
            const double turn = 6.283185307179586 * k / kCorners, radius = 4.0 + std::fabs(u(rng));
            in.polygon.emplace_back(radius * std::cos(turn), radius * std::sin(turn));
        }
        in.polygon.push_back(in.polygon.front());
        in.triangles.resize(kPoints);
        for (int k = 0; k < kPoints; ++k) {
            TriNode& node = in.triangles[k];
            node.tag = k;
            node.p1 = in.xyz[k];
            node.p2 = in.xyz[(k + 5) % kPoints];
            node.p3 = in.xyz[(k + 11) % kPoints];
            for (double& e : node.extra) {
                e = 0.0;
            }
            node.next = k + 1 < kPoints ? &in.triangles[k + 1] : nullptr;
        }
        return in;
    }();
    return inputs;
}

// Every result as its bit pattern, in the order computed, and how often the
// spare element did not read back what this thread wrote to it.
struct Results {
    std::vector<std::uint64_t> bits;
    int spareMisreads = 0;
    void Add(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        bits.push_back(b);
    }
    void Add(const ixTuple3d& t) {
        Add(t.x);
        Add(t.y);
        Add(t.z);
    }
    void Add(const ixTuple2d& t) {
        Add(t.x);
        Add(t.y);
    }
    void Add(const ixMtx4d& m) {
        double e[16];
        std::memcpy(e, &m, sizeof e);
        for (double v : e) {
            Add(v);
        }
    }
    void Add(const ixMtx3d& m) {
        double e[9];
        std::memcpy(e, &m, sizeof e);
        for (double v : e) {
            Add(v);
        }
    }
    void Add(const ixBox3d& b) {
        ixBox3d copy = b;
        Add(copy.get_min_corner());
        Add(copy.get_max_corner());
    }
    void Add(const XYZ& p) {
        Add(p.x);
        Add(p.y);
        Add(p.z);
    }
    void Add(const VECTOR& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(TRANSF t) {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                Add(t(row, col));
            }
        }
    }
    void Add(MATHLINE l) {
        Add(l.GetThroughPoint());
        Add(l.GetDirection());
    }
    void Add(PLANE q) {
        double coefficients[4]; // the record begins with A, B, C, D
        std::memcpy(coefficients, &q, sizeof coefficients);
        for (double v : coefficients) {
            Add(v);
        }
        Add(q.GetThroughPoint());
        Add(q.GetNormal());
    }
    void Add(const double (&m)[4][4]) {
        for (const double(&row)[4] : m) {
            for (double v : row) {
                Add(v);
            }
        }
    }
    void Add(const BOX& b) {
        Add(b.minX);
        Add(b.minY);
        Add(b.maxX);
        Add(b.maxY);
    }
    void Add(const BOX3D& b) {
        Add(XYZ(b.minX, b.minY, b.minZ));
        Add(XYZ(b.maxX, b.maxY, b.maxZ));
    }
    void Add(COORDSYS c) {
        Add(c.GetTransFromUCSToWCSMatrix());
        Add(c.GetTransFromWCSToUCSMatrix());
    }
    void AddBits(std::uint64_t b) { bits.push_back(b); }
    void AddText(const std::string& text) {
        for (unsigned char ch : text) {
            bits.push_back(ch);
        }
    }
};

void Vectors(const Inputs& in, int i, Results& r) {
    const ixVec3d& a = in.dirs[i];
    const ixVec3d& b = in.dirs[(i + 1) % kPoints];
    ixVec3d ca = a;
    r.Add(a.Dot(b));
    r.Add(a.AngleBetween(b));
    r.Add(ca.Cross(b));
    r.Add(ixVec3d(a).Normalize());
    r.Add(in.dirs2[i].AngleBetween(in.dirs2[(i + 3) % kPoints]));
    const ixVec3f f(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
    r.Add(static_cast<double>(f.AngleBetween(ixVec3f(1, 2, 3))));
    r.Add(ixVec4d(a.x, a.y, a.z, 1).AngleBetween(ixVec4d(b.x, b.y, b.z, 2)));
}

void Matrices(const Inputs& in, int i, Results& r) {
    const ixMtx4d rot(in.points[i], in.dirs[i], in.angles[i]);
    const ixMtx4d align(in.points[i], in.dirs[i], in.points[(i + 5) % kPoints],
                        in.dirs[(i + 7) % kPoints]);
    r.Add(rot);
    r.Add(align);
    ixMtx4d product = rot * align;
    r.Add(product);
    r.Add(product.Determinant());
    r.Add(product.Invert());
    r.Add(product);
    r.Add(product.scaling());
    ixCoord3d p = in.points[(i + 2) % kPoints];
    r.Add(p * rot);
    r.Add(ixMtx3d(in.points2[i], in.angles[i]));
    ixRot3d turn(in.dirs[i], in.dirs[(i + 1) % kPoints]);
    ixMtx4d turned;
    turn.GetMatrix(&turned);
    r.Add(turned);
    ixVec4d q;
    EyeMatToQuat(product, &q);
    r.Add(q.x);
    r.Add(q.w);
    ixMtxPar4d parts(rot);
    ixMtx4d back;
    parts.GetMatrix(&back);
    r.Add(back);
}

void Solvers(const Inputs& in, Results& r) {
    std::vector<double> a = in.system, b = in.rhs;
    r.Add(GaussEliminationSolver(4, a.data(), 1, b.data()));
    for (double v : b) {
        r.Add(v);
    }
    a = in.system;
    b = in.rhs;
    r.Add(LinrGaus(a.data(), b.data(), 4));
    for (double v : b) {
        r.Add(v);
    }
}

void Boxes(const Inputs& in, int i, Results& r) {
    ixBox3d box(in.points[i], in.points[(i + 1) % kPoints]);
    box += in.points[(i + 2) % kPoints];
    box *= ixMtx4d(in.points[i], in.dirs[i], in.angles[i]);
    r.Add(box);
    ixBox2d flat;
    flat.SetEmpty();
    flat += in.points2[i];
    flat += in.points2[(i + 4) % kPoints];
    r.Add(flat.get_min_corner());
    r.Add(flat.get_max_corner());
}

void Constructions(const Inputs& in, int i, Results& r) {
    const ixCoord2d& a = in.points2[i];
    const ixCoord2d& b = in.points2[(i + 1) % kPoints];
    const ixCoord2d& c = in.points2[(i + 2) % kPoints];
    CArray<ixCoord2d, ixCoord2d&> pts;
    r.Add(CircCircIntersect(a, 6.0, b, 5.0, pts));
    for (int k = 0; k < static_cast<int>(pts.GetSize()); ++k) {
        r.Add(pts[k]);
    }
    ixCoord2d centre;
    double radius = 0;
    r.Add(Circle3Pts(a, b, c, &centre, &radius));
    r.Add(centre);
    r.Add(radius);
    ixCoord2d p1 = a, p2 = b, hit;
    ixVec2d d1 = in.dirs2[i], d2 = in.dirs2[(i + 1) % kPoints];
    double t1 = 0, t2 = 0;
    r.Add(LnLnIntersect(p1, d1, p2, d2, &hit, &t1, &t2));
    r.Add(hit);
    ixCoord3d centre3;
    r.Add(Circle3Pts(in.points[i], in.points[(i + 1) % kPoints], in.points[(i + 2) % kPoints],
                     &centre3, &radius));
    r.Add(centre3);
    r.Add(radius);
    double dist = 0;
    ixCoord3d q1, q2;
    r.Add(LnLnMinDist(in.points[i], in.dirs[i], in.points[(i + 3) % kPoints],
                      in.dirs[(i + 3) % kPoints], &dist, &q1, &q2));
    r.Add(dist);
    r.Add(q1);
    r.Add(q2);
}

void Batches(const Inputs& in, int i, Results& r) {
    const ixMtx4d m(in.points[i], in.dirs[i], in.angles[i]);
    std::vector<ixCoord3d> out(in.points.size());
    korvel::TransformPoints(m, in.points.data(), out.data(), out.size());
    for (const ixCoord3d& p : out) {
        r.Add(p);
    }
    r.Add(korvel::BoundingBox(in.points.data(), in.points.size()));
    ixCoord3d metres;
    EYEcm2m(in.points[i], metres);
    r.Add(metres);
}

// The legacy points, vectors, transforms, lines and planes and the numbered
// routines. `spare` is this thread's own value for the spare element: it is
// written through one transform's out-of-range access and must be read back
// through another's (counted apart from the bits, which are the same on
// every thread).
void Legacy(const Inputs& in, int i, double spare, Results& r) {
    XYZ a = LegacyPoint(in.points[i]);
    XYZ b = LegacyPoint(in.points[(i + 1) % kPoints]);
    XYZ c = LegacyPoint(in.points[(i + 2) % kPoints]);
    VECTOR u = LegacyVector(in.dirs[i]);
    VECTOR v = LegacyVector(in.dirs[(i + 1) % kPoints]);
    const double angle = in.angles[i];

    r.Add(a.GetDistance(b));
    r.Add(a.IsSame(b, 1e-6));
    r.Add(a.IsOn(b, c));
    r.Add(a.IsConLine(b, c));
    r.Add(a.Offset(1.5, -2.5, 0.25));
    r.Add(u.Length());
    VECTOR unit = u;
    r.Add(unit.Unit());
    r.Add(unit);
    r.Add(u.Iproduct(v));
    r.Add(u.Xproduct(v));
    VECTOR w = LegacyVector(in.dirs[(i + 2) % kPoints]);
    r.Add(u.HybridProduct(v, w));
    r.Add(u.AngleToVector(v));
    r.Add(u.AngleToZAxis());
    r.Add(u.IsParallel(v));
    r.Add(VECTOR(a, b));

    TRANSF frame(a, u, v);
    r.Add(frame);
    r.Add(TRANSF(b, v));
    r.Add(frame.RotateAroundXAxis(angle));
    r.Add(frame.AutoRotateAroundZAxis(angle));
    r.Add(frame.Rotate(angle, 0.5 * angle, -angle));
    r.Add(frame.AutoMove(c));
    TRANSF inverse = frame.Inverse();
    r.Add(inverse);
    r.Add(frame * inverse);
    r.Add(c * frame);
    r.Add(w * frame);
    r.Add(frame * c);

    MATHLINE line(a, u);
    MATHLINE other(b, v);
    r.Add(frame.RotateAroundLine(line, angle));
    r.Add(line.GetAngle(other));
    r.Add(line.GetDistance(c));
    r.Add(line.GetDistance(other));
    r.Add(line.GetProjectPoint(c));
    XYZ meet(9, 9, 9);
    r.Add(line.Intersect(other, meet));
    r.Add(meet);
    r.Add(line.GetPerpendicularLine(c));
    r.Add(line * frame);

    PLANE plane(a, b, c);
    r.Add(plane);
    r.Add(plane.GetDistance(LegacyPoint(in.points[(i + 3) % kPoints])));
    r.Add(plane.GetProject(LegacyPoint(in.points[(i + 3) % kPoints])));
    XYZ crossing(9, 9, 9);
    r.Add(plane.Intersect(other, crossing));
    r.Add(crossing);
    PLANE second(b, v);
    MATHLINE cut;
    r.Add(plane.Intersect(second, cut));
    r.Add(cut);
    r.Add(plane.GetAngle(second));
    r.Add(frame.MirrorRelativeToPlane(plane));

    r.Add(PtLnDist(a, b, c));

    // Written through one transform, read through another and through a
    // row of a third: the calling thread's spare element.
    const double mine = spare + i;
    TRANSF writer, reader;
    writer(4, 0) = mine;
    r.spareMisreads += reader(-1, 2) != mine;
    r.spareMisreads += frame[7][1] != mine;
    frame[5][3] = -mine;
    r.spareMisreads += writer(0, 9) != -mine;
    r.Add(writer); // the sixteen elements are untouched
}

// Coordinate systems built from a shared transform and from four shared
// points; conversions both ways, a move and a turn.
void CoordinateSystems(const Inputs& in, int i, Results& r) {
    const XYZ& a = in.xyz[i];
    const XYZ& b = in.xyz[(i + 1) % kPoints];
    const XYZ& c = in.xyz[(i + 2) % kPoints];
    const XYZ& d = in.xyz[(i + 3) % kPoints];
    COORDSYS framed(in.frames[i]);
    COORDSYS lined(a, b, c, d);
    r.Add(framed);
    r.Add(lined);
    r.Add(lined.TransFromUCSToWCS(c));
    r.Add(lined.TransFromWCSToUCS(d));
    r.Add(framed.TransFromUCSToWCS(VECTOR(a, b)));
    r.Add(framed.TransFromWCSToUCS(VECTOR(c, d)));
    r.Add(framed.Move(c));
    r.Add(lined.AutoRotateAroundZAxis(in.angles[i]));
}

// Unions, overlaps and the planar product of shared boxes.
void LegacyBoxes(const Inputs& in, int i, Results& r) {
    const BOX& p = in.boxes[i];
    const BOX& q = in.boxes[(i + 1) % kPoints];
    r.Add(p + q);
    BOX sum = p;
    sum += q;
    r.Add(sum);
    r.Add(p.IsIntersect(q));
    r.Add(p * in.planar);
    r.Add(in.planar * q);
    const BOX3D& a = in.boxes3[i];
    const BOX3D& b = in.boxes3[(i + 1) % kPoints];
    const BOX3D& c = in.boxes3[(i + 2) % kPoints];
    r.Add(a + b);
    BOX3D sum3 = a;
    sum3 += c;
    r.Add(sum3);
    r.Add(sum3.IsIntersect(b));
    r.Add(IsMutualIntersect(a, b, c));
}

// Saves `saved` to a memory stream of this thread's own and loads `loaded`
// from another holding the text written: the results, the text and (by the
// caller) the loaded fields.
#if defined(_WIN32)
// Windows has no memory streams (open_memstream, fmemopen): each thread saves
// to a temporary file of its own (not tmpfile: see windows/temp_file.h), in binary mode, reads the
// text back and loads from the start of the same file.
template <class Record>
void SaveAndLoad(Record saved, Record& loaded, Results& r) {
    FILE* file = korvel_test::TempStream();
    r.Add(file != nullptr);
    if (file == nullptr) {
        return;
    }
    r.Add(saved.Save(file));
    std::string text;
    std::rewind(file);
    char chunk[256];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    r.AddText(text);
    r.Add(!text.empty());
    if (!text.empty()) {
        std::rewind(file);
        r.Add(loaded.Load(file));
    }
    std::fclose(file);
}
#else
template <class Record>
void SaveAndLoad(Record saved, Record& loaded, Results& r) {
    char* data = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    r.Add(out != nullptr);
    if (out == nullptr) {
        return;
    }
    r.Add(saved.Save(out));
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    r.AddText(text);
    FILE* back = text.empty() ? nullptr : fmemopen(&text[0], text.size(), "r");
    r.Add(back != nullptr);
    if (back != nullptr) {
        r.Add(loaded.Load(back));
        std::fclose(back);
    }
}
#endif

void Records(const Inputs& in, int i, Results& r) {
    TRANSF frame;
    SaveAndLoad(in.frames[i], frame, r);
    r.Add(frame);
    PLANE plane;
    SaveAndLoad(PLANE(in.xyz[i], in.xyz[(i + 1) % kPoints], in.xyz[(i + 2) % kPoints]), plane, r);
    r.Add(plane);
}

// The numbered routines on shared points and shared plain matrices. MtxMul's
// parameters are not const, but it must only read them.
void Routines(const Inputs& in, int i, Results& r) {
    const XYZ& a = in.xyz[i];
    const XYZ& b = in.xyz[(i + 1) % kPoints];
    const XYZ& c = in.xyz[(i + 2) % kPoints];
    const XYZ& d = in.xyz[(i + 3) % kPoints];
    XYZ unit = a;
    r.Add(NormalizeComps(&unit.x, &unit.y, &unit.z));
    r.Add(unit);
    XYZ cross(9, 9, 9);
    r.Add(VecUnitCross(a, b, &cross));
    r.Add(cross);
    double angle = 9;
    VertexAngle(a, b, c, &angle);
    r.Add(angle);

    double plane[4] = {9, 9, 9, 9};
    r.Add(Plane3Pts(a, b, c, plane));
    for (double v : plane) {
        r.Add(v);
    }
    r.Add(PtSegDist(d, a, b));
    double t = 9;
    XYZ hit(9, 9, 9);
    r.Add(LnPlaneIntersect(a, b, c, VECTOR(c, d), &t, &hit));
    r.Add(t);
    r.Add(hit);

    const double(&m)[4][4] = in.matrices[i].m;
    const double(&n)[4][4] = in.matrices[(i + 1) % kPoints].m;
    double out[4][4] = {};
    MtxMul(const_cast<double(*)[4]>(m), const_cast<double(*)[4]>(n), out);
    r.Add(out);
    MtxMul(const_cast<double(*)[4]>(m), const_cast<double(*)[4]>(m), out);
    r.Add(out);
    double inverse[4][4] = {};
    r.Add(MtxInverse(m, inverse));
    r.Add(inverse);
    r.Add(MtxDet(n));
    XYZ mapped(9, 9, 9);
    PtMulMtx(c, m, &mapped);
    r.Add(mapped);

    double built[4][4] = {};
    r.Add(MtxRotAboutLn(built, a, b, in.angles[i]));
    r.Add(built);
    r.Add(MtxMirrorPlane(built, c, VECTOR(c, d)));
    r.Add(built);
    r.Add(Mtx3PtsFrame(a, b, c, built));
    r.Add(built);
}

// The solvers on each thread's own copies of a shared system (they work in
// place; the least squares allocates its scratch inside the call), and the
// planar, predicate, polygon and box routines on shared inputs, which they
// only read.
void MoreRoutines(const Inputs& in, int i, Results& r) {
    double rows[4][4], rhs[4], block[4][4];
    double* a[4] = {rows[0], rows[1], rows[2], rows[3]};
    const auto copySystem = [&] {
        for (int k = 0; k < 16; ++k) {
            rows[k / 4][k % 4] = in.system[k];
        }
    };
    copySystem();
    for (int k = 0; k < 4; ++k) {
        rhs[k] = in.rhs[k] + i;
        for (int c = 0; c < 4; ++c) {
            block[k][c] = in.rhs[(k + c) % 4] * (c + 1);
        }
    }
    r.Add(GaussSolvePivot(a, 3, rhs));
    for (double v : rhs) {
        r.Add(v);
    }
    copySystem();
    r.Add(GaussSolve4(a, 3, block));
    r.Add(block);

    double tall[8][3], ys[8][1], solution[3][1] = {};
    double* design[8];
    double* y[8];
    double* x[3] = {solution[0], solution[1], solution[2]};
    for (int k = 0; k < 8; ++k) {
        const XYZ& p = in.xyz[(i + k) % kPoints];
        tall[k][0] = 1.0;
        tall[k][1] = p.x;
        tall[k][2] = p.y;
        ys[k][0] = p.z;
        design[k] = tall[k];
        y[k] = ys[k];
    }
    r.Add(LeastSquaresQR(design, 8, 3, y, 1, x));
    for (const double(&row)[1] : solution) {
        r.Add(row[0]);
    }

    const auto planar = [&](int k) {
        const ixCoord2d& c = in.points2[(i + k) % kPoints];
        return XY(c.x, c.y);
    };
    const XY p = planar(0), q = planar(1), e = planar(2), f = planar(3);
    double hx = 9, hy = 9;
    r.Add(SegSegIntersect2d(p.x, p.y, q.x, q.y, e.x, e.y, f.x, f.y, &hx, &hy));
    r.Add(hx);
    r.Add(hy);
    r.Add(PtSegDist2d(e.x, e.y, p.x, p.y, q.x, q.y));
    XYZ c1(9, 9, 9), c2(9, 9, 9);
    r.Add(LnConicIntersect(q.y - p.y, p.x - q.x, 0.25, 1.0, 1.0, 0.0, 0.0, 0.0, -40.0, &c1, &c2));
    r.Add(c1);
    r.Add(c2);
    r.Add(PtPtAngle2d(p.x, p.y, q.x, q.y));
    r.Add(RoundTo(in.angles[i], 3));

    double plane[4] = {9, 9, 9, 9};
    r.Add(IsPtsCoplanar(&in.xyz[i % (kPoints - 4)], 4, plane));
    for (double v : plane) {
        r.Add(v);
    }
    r.Add(IsPtsCollinear(in.xyz[i], in.xyz[(i + 1) % kPoints], in.xyz[(i + 2) % kPoints]));
    r.Add(IsVecParallel(in.xyz[i], in.xyz[(i + 1) % kPoints], 0.5));

    const XYPOLY poly{static_cast<std::int32_t>(in.polygon.size() - 1),
                      const_cast<XY*>(in.polygon.data())};
    r.Add(IsPtInPolygon(poly, XY(in.points2[i].x / 2, in.points2[i].y / 2)));
    r.Add(IsPtInPolygonTol(poly, XY(in.points2[i].x / 2, in.points2[i].y / 2), 1e-3));

    const BOX3D& b1 = in.boxes3[i];
    const BOX3D& b2 = in.boxes3[(i + 1) % kPoints];
    const BOX3D& b3 = in.boxes3[(i + 2) % kPoints];
    r.Add(IsBox3Intersect(b1, b2, b3));
    r.Add(BoxBoxSpanAlongDir(b1, b2, in.xyz[(i + 3) % kPoints]));
    if (i == 0) {
        BOX3D* boxes = TriListToBoxes(&in.triangles[0]);
        for (int k = 0; k < kPoints; ++k) {
            r.Add(boxes[k]);
        }
        delete[] boxes;
    }
}

// Every ordinal's routine and name, bound or not, and two routines called
// through the lookup on shared inputs.
void Ordinals(const Inputs& in, Results& r) {
    for (int ordinal = -2; ordinal <= 115; ++ordinal) {
        r.AddBits(reinterpret_cast<std::uintptr_t>(korvel::RoutineByOrdinal(ordinal)));
        r.AddBits(reinterpret_cast<std::uintptr_t>(korvel::RoutineNameByOrdinal(ordinal)));
    }
    if (auto* vecLen = korvel::RoutineByOrdinalAs<double(const XYZ&)>(69)) {
        r.Add(vecLen(in.xyz[0]));
    }
    if (auto* mtxDet = korvel::RoutineByOrdinalAs<double(const double[4][4])>(47)) {
        r.Add(mtxDet(in.matrices[0].m));
    }
}

Results RunEveryFamily(double spare) {
    const Inputs& in = SharedInputs();
    Results r;
    for (int i = 0; i < kPoints; ++i) {
        Vectors(in, i, r);
        Matrices(in, i, r);
        Boxes(in, i, r);
        Constructions(in, i, r);
        Legacy(in, i, spare, r);
        CoordinateSystems(in, i, r);
        LegacyBoxes(in, i, r);
        Records(in, i, r);
        Routines(in, i, r);
        MoreRoutines(in, i, r);
    }
    Solvers(in, r);
    Ordinals(in, r);
    Batches(in, 0, r);
    Batches(in, kPoints / 2, r);
    return r;
}

TEST(Concurrency, EveryFamilyOnSharedInputs_GivesTheSingleThreadedBits) {
    const Results reference = RunEveryFamily(0.5);
    ASSERT_GT(reference.bits.size(), 1000u);
    ASSERT_EQ(0, reference.spareMisreads);
    std::atomic<int> mismatches{0}, spareMisreads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // A value for the spare element that no other thread writes.
                const double spare = 1000.0 * (t + 1) + 0.125 * round;
                const Results mine = RunEveryFamily(spare);
                if (mine.bits != reference.bits) {
                    ++mismatches;
                }
                spareMisreads += mine.spareMisreads;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(0, mismatches.load());
    EXPECT_EQ(0, spareMisreads.load()) << "a thread read another's spare element";
}

// Each thread raises both exceptions of the containers many times, catches
// them by pointer and deletes them, as host code does.
TEST(Concurrency, ContainerExceptions_ThrownOnEveryThreadAtOnce) {
    constexpr int kThrows = 500;
    std::atomic<int> memory{0}, invalid{0}, wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            CArray<ixCoord3d, ixCoord3d&> points;
            points.SetSize(4);
            for (int i = 0; i < kThrows; ++i) {
                try {
                    if ((i + t) % 3 == 0) {
                        points.SetSize(-1);
                    } else if ((i + t) % 3 == 1) {
                        points.GetAt(4 + i);
                    } else {
                        AfxThrowMemoryException();
                    }
                    ++wrong;
                } catch (CInvalidArgException* e) {
                    ++invalid;
                    e->Delete();
                } catch (CMemoryException* e) {
                    ++memory;
                    e->Delete();
                } catch (...) {
                    ++wrong;
                }
            }
            if (points.GetSize() != 4) {
                ++wrong;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(kThreads * kThrows, memory.load() + invalid.load());
    EXPECT_GT(memory.load(), 0);
    EXPECT_GT(invalid.load(), 0);
}

} // namespace
