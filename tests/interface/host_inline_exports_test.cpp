// The members that host code now runs inline, and the functions the library
// binds to their kernels when it is loaded, are still exported under the
// names a host built against older headers links to.
#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

struct ExportedMember {
    const char* symbol;
    const char* declaration;
};

const ExportedMember kExports[] = {
    // Inline in host code.
    {"_ZN9ixTuple3dC1EPKd", "ixTuple3d::ixTuple3d(const double*)"},
    {"_ZN7ixVec3dC1EPKd", "ixVec3d::ixVec3d(const double*)"},
    {"_ZN9ixCoord3dC1EPKd", "ixCoord3d::ixCoord3d(const double*)"},
    {"_ZN9ixTuple3fC1EPKf", "ixTuple3f::ixTuple3f(const float*)"},
    {"_ZN9ixTuple3dixEl", "ixTuple3d::operator[](long)"},
    {"_ZNK9ixTuple3dixEl", "ixTuple3d::operator[](long) const"},
    {"_ZN9ixTuple3fixEl", "ixTuple3f::operator[](long)"},
    {"_ZNK9ixTuple3fixEl", "ixTuple3f::operator[](long) const"},
    {"_ZN7ixMtx4dixEl", "ixMtx4d::operator[](long)"},
    {"_ZNK7ixMtx4dixEl", "ixMtx4d::operator[](long) const"},
    {"_ZN9ixCoord3dmlERK7ixMtx4d", "ixCoord3d::operator*(const ixMtx4d&)"},
    {"_ZN9ixCoord3dmLERK7ixMtx4d", "ixCoord3d::operator*=(const ixMtx4d&)"},
    {"_ZN7ixVec3dmlERK7ixMtx4d", "ixVec3d::operator*(const ixMtx4d&)"},
    {"_ZN7ixVec3dmLERK7ixMtx4d", "ixVec3d::operator*=(const ixMtx4d&)"},
    {"_ZN9ixCoord3fmlERK7ixMtx4d", "ixCoord3f::operator*(const ixMtx4d&)"},
    {"_ZN9ixCoord3fmLERK7ixMtx4d", "ixCoord3f::operator*=(const ixMtx4d&)"},
    {"_ZN7ixVec3fmlERK7ixMtx4d", "ixVec3f::operator*(const ixMtx4d&)"},
    {"_ZN7ixVec3fmLERK7ixMtx4d", "ixVec3f::operator*=(const ixMtx4d&)"},
    // Inline in host code compiled for AVX2, and bound to a kernel at load.
    {"_ZNK7ixMtx4dmlERKS_", "ixMtx4d::operator*(const ixMtx4d&) const"},
    {"_ZN7ixMtx4dmLERKS_", "ixMtx4d::operator*=(const ixMtx4d&)"},
    // Bound to a kernel at load.
    {"_ZNK7ixMtx4d7AdjointERS_", "ixMtx4d::Adjoint(ixMtx4d&) const"},
    {"_ZNK7ixMtx4d11DeterminantEv", "ixMtx4d::Determinant() const"},
    {"_ZN7ixMtx4d6InvertEv", "ixMtx4d::Invert()"},
    {"_ZN7ixBox3dmLERK7ixMtx4d", "ixBox3d::operator*=(const ixMtx4d&)"},
    {"_ZNK7ixBox3dmlERK7ixMtx4d", "ixBox3d::operator*(const ixMtx4d&) const"},
    {"_ZN6korvel15TransformPointsERK7ixMtx4dPK9ixCoord3dPS3_m",
     "korvel::TransformPoints(const ixMtx4d&, const ixCoord3d*, ixCoord3d*, std::size_t)"},
    {"_ZN6korvel16TransformVectorsERK7ixMtx4dPK7ixVec3dPS3_m",
     "korvel::TransformVectors(const ixMtx4d&, const ixVec3d*, ixVec3d*, std::size_t)"},
    {"_Z12EyeMatToQuatR7ixMtx4dP7ixVec4d", "EyeMatToQuat(ixMtx4d&, ixVec4d*)"},
    {"_Z12EyeQuatToMatR7ixVec4dP7ixMtx4d", "EyeQuatToMat(ixVec4d&, ixMtx4d*)"},
    {"_ZN6korvel11BoundingBoxEPK9ixCoord3dm", "korvel::BoundingBox(const ixCoord3d*, std::size_t)"},
    {"_Z22GaussEliminationSolveriPdiS_", "GaussEliminationSolver(int, double*, int, double*)"},
    {"_Z8LinrGausPdS_i", "LinrGaus(double*, double*, int)"},
};

TEST(InterfaceSymbols, MembersInlineInHostsAndKernelsBoundAtLoad_StayExported) {
    void* library = dlopen(KORVEL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    for (const ExportedMember& e : kExports) {
        EXPECT_NE(nullptr, dlsym(library, e.symbol)) << e.declaration << " as " << e.symbol;
    }
    dlclose(library);
}

// Through the exported symbols: the kernel bound at load computes what the
// member promises (literal answers on a diagonal matrix).
TEST(InterfaceSymbols, KernelsBoundAtLoad_AnswerThroughTheirExports) {
    const double e[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    ixMtx4d m(e);
    EXPECT_EQ(64.0, m.Determinant());
    ixMtx4d adj;
    EXPECT_EQ(64.0, m.Adjoint(adj));
    EXPECT_EQ(32.0, adj[0][0]);
    ixMtx4d inv(m);
    EXPECT_EQ(64.0, inv.Invert());
    EXPECT_EQ(0.5, inv[0][0]);
    EXPECT_EQ(-0.375, inv[3][2]);
    ixBox3d box(ixCoord3d(0, 0, 0), ixCoord3d(1, 1, 1));
    const ixBox3d moved = box * m;
    box *= m;
    EXPECT_EQ(ixCoord3d(1, 2, 3), box.get_min_corner());
    EXPECT_EQ(ixCoord3d(3, 6, 11), moved.get_max_corner());
    const ixCoord3d points[2] = {ixCoord3d(1, 1, 1), ixCoord3d(-1, 0, 0.5)};
    ixCoord3d images[2];
    korvel::TransformPoints(m, points, images, 2);
    EXPECT_EQ(ixCoord3d(3, 6, 11), images[0]);
    EXPECT_EQ(ixCoord3d(-1, 2, 7), images[1]);
    const ixVec3d vectors[1] = {ixVec3d(1, 1, 1)};
    ixVec3d vectorImages[1];
    korvel::TransformVectors(m, vectors, vectorImages, 1);
    EXPECT_EQ(ixVec3d(2, 4, 8), vectorImages[0]);
    ixVec4d q(0, 0, 0, 1);
    ixMtx4d r(e);
    EyeQuatToMat(q, &r);
    EXPECT_EQ(1, r.IsIdentity());
    ixVec4d back(9, 9, 9, 9);
    EyeMatToQuat(r, &back);
    EXPECT_EQ(1.0, back.w);
    EXPECT_EQ(0.0, back.x);
}

// The bounding box and the two solvers, each bound at load to a whole kernel
// or a whole solver: literal answers on a few points and on small systems
// whose every step is exact.
TEST(InterfaceSymbols, BoundingBoxAndSolversBoundAtLoad_AnswerThroughTheirExports) {
    const ixCoord3d cloud[3] = {ixCoord3d(1, -2, 0.5), ixCoord3d(-3, 4, 0.25), ixCoord3d(2, 0, -1)};
    const ixBox3d bounds = korvel::BoundingBox(cloud, 3);
    EXPECT_EQ(ixCoord3d(-3, -2, -1), bounds.get_min_corner());
    EXPECT_EQ(ixCoord3d(2, 4, 0.5), bounds.get_max_corner());
    // Four right-hand sides (enough for the vector back substitution); the
    // solution X, row by row, is (1, 0, 2, -1), (3, 1, 0, 2). Pivots 2 and 2,
    // multiplier 0.5: every step is exact.
    double a[4] = {2, 1, 1, 2.5};
    double b[8] = {5, 1, 4, 0, 8.5, 2.5, 2, 4};
    EXPECT_EQ(1, GaussEliminationSolver(2, a, 4, b));
    const double x[8] = {1, 0, 2, -1, 3, 1, 0, 2};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(x[i], b[i]) << "element " << i;
    }
    // 4x + y = 7, x + 2y = 7: pivot 4, then 1.75; x = 1, y = 3 exactly.
    double c[4] = {4, 1, 1, 2};
    double d[2] = {7, 7};
    EXPECT_EQ(1, LinrGaus(c, d, 2));
    EXPECT_EQ(1.0, d[0]);
    EXPECT_EQ(3.0, d[1]);
}

} // namespace
