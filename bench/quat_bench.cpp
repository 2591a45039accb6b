// Rotation matrix to quaternion and back, beside Eigen's Quaterniond.
//
// Under korvel's row-vector convention the matrix of a rotation is the
// transpose of Eigen's (column vectors); the quaternion is the same. The
// rotation pool is shuffled from four equal groups, one per branch of the
// matrix-to-quaternion code: trace > 0, and trace <= 0 with the largest
// diagonal element at x, y or z. Eigen's conversion branches the same way.
// EyeQuatToMat divides by |q|^2 and writes all sixteen elements, Eigen's
// toRotationMatrix assumes a unit quaternion and writes nine; the equal-work
// peer does what EyeQuatToMat does.
#include "bench_support.h"

#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/vec4d.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The rotations as Eigen matrices (column-vector convention).
const std::vector<Eigen::Matrix3d>& RotationPool() {
    static const std::vector<Eigen::Matrix3d> pool = [] {
        std::mt19937_64 rng(2024);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::uniform_real_distribution<double> small(0.1, 1.9); // trace > 0
        std::uniform_real_distribution<double> large(2.4, 3.1); // trace < 0
        std::vector<Eigen::Matrix3d> v;
        for (std::size_t n = 0; n < bench::kPool; ++n) {
            const int group = static_cast<int>(n % 4);
            Eigen::Vector3d axis(unit(rng), unit(rng), unit(rng));
            double angle = small(rng);
            if (group > 0) {
                axis *= 0.3;
                axis[group - 1] = 1.0; // mostly about x, y or z: that diagonal is largest
                angle = large(rng);
            }
            v.push_back(Eigen::AngleAxisd(angle, axis.normalized()).toRotationMatrix());
        }
        std::shuffle(v.begin(), v.end(), rng);
        return v;
    }();
    return pool;
}

std::vector<ixMtx4d> KorvelMatrices() {
    std::vector<ixMtx4d> v;
    for (const Eigen::Matrix3d& r : RotationPool()) {
        ixMtx4d m;
        for (long row = 0; row < 3; ++row) {
            for (long col = 0; col < 3; ++col) {
                m[row][col] = r(col, row);
            }
        }
        v.push_back(m);
    }
    return v;
}

std::vector<Eigen::Quaterniond> EigenQuaternions() {
    std::vector<Eigen::Quaterniond> v;
    for (const Eigen::Matrix3d& r : RotationPool()) {
        v.emplace_back(r);
    }
    return v;
}

std::vector<ixVec4d> KorvelQuaternions() {
    std::vector<ixVec4d> v;
    for (const Eigen::Quaterniond& q : EigenQuaternions()) {
        v.emplace_back(q.x(), q.y(), q.z(), q.w());
    }
    return v;
}

// True when Eigen's quaternion of every pool rotation is korvel's or its
// negation within 1e-9, and each branch group occurs.
bool MatToQuatAgrees() {
    std::vector<ixMtx4d> m = KorvelMatrices();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        ixVec4d k;
        EyeMatToQuat(m[i], &k);
        const Eigen::Quaterniond e(RotationPool()[i]);
        const double sign = (k.x * e.x() + k.y * e.y() + k.z * e.z() + k.w * e.w()) < 0 ? -1 : 1;
        if (!(std::fabs(sign * e.x() - k.x) <= 1e-9 && std::fabs(sign * e.y() - k.y) <= 1e-9 &&
              std::fabs(sign * e.z() - k.z) <= 1e-9 && std::fabs(sign * e.w() - k.w) <= 1e-9)) {
            return false;
        }
    }
    return true;
}

// The branch each pool rotation takes: 3 for trace > 0, else the index of
// the largest diagonal element.
bool EveryBranchTaken() {
    int seen[4] = {0, 0, 0, 0};
    for (const Eigen::Matrix3d& r : RotationPool()) {
        if (r.trace() > 0.0) {
            ++seen[3];
        } else {
            Eigen::Index i = 0;
            r.diagonal().maxCoeff(&i);
            ++seen[i];
        }
    }
    return seen[0] > 0 && seen[1] > 0 && seen[2] > 0 && seen[3] > 0;
}

// The rotation matrix of any non-zero q as a 4x4 matrix, the work
// EyeQuatToMat does: Eigen's unit-quaternion formula with its factor 2
// replaced by s = 2/|q|^2 (one division, no square root), row 3 and column 3
// those of the identity.
Eigen::Matrix4d ScaledRotation4(const Eigen::Quaterniond& q) {
    const double s = 2.0 / q.squaredNorm();
    const double tx = s * q.x();
    const double ty = s * q.y();
    const double tz = s * q.z();
    const double twx = tx * q.w();
    const double twy = ty * q.w();
    const double twz = tz * q.w();
    const double txx = tx * q.x();
    const double txy = ty * q.x();
    const double txz = tz * q.x();
    const double tyy = ty * q.y();
    const double tyz = tz * q.y();
    const double tzz = tz * q.z();
    Eigen::Matrix4d m;
    m << 1.0 - (tyy + tzz), txy - twz, txz + twy, 0.0, //
        txy + twz, 1.0 - (txx + tzz), tyz - twx, 0.0,  //
        txz - twy, tyz + twx, 1.0 - (txx + tyy), 0.0,  //
        0.0, 0.0, 0.0, 1.0;
    return m;
}

// True when ScaledRotation4 gives korvel's sixteen elements within 1e-9 for
// every pool quaternion, and for each of them scaled off unit length (by
// 0.5, 1 or 3), where a peer that assumed |q| = 1 would be far off.
bool ScaledRotationAgrees() {
    const std::vector<Eigen::Quaterniond> e = EigenQuaternions();
    const double scales[3] = {0.5, 1.0, 3.0};
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const double f = scales[i % 3];
        const Eigen::Quaterniond qe(f * e[i].w(), f * e[i].x(), f * e[i].y(), f * e[i].z());
        ixVec4d qk(qe.x(), qe.y(), qe.z(), qe.w());
        ixMtx4d m;
        EyeQuatToMat(qk, &m);
        const Eigen::Matrix4d r = ScaledRotation4(qe);
        for (long row = 0; row < 4; ++row) {
            for (long col = 0; col < 4; ++col) {
                if (!(std::fabs(m[row][col] - r(col, row)) <= 1e-9)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool QuatToMatAgrees() {
    std::vector<ixVec4d> q = KorvelQuaternions();
    const std::vector<Eigen::Quaterniond> e = EigenQuaternions();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        ixMtx4d m;
        EyeQuatToMat(q[i], &m);
        const Eigen::Matrix3d r = e[i].toRotationMatrix();
        for (long row = 0; row < 3; ++row) {
            for (long col = 0; col < 3; ++col) {
                if (!(std::fabs(m[row][col] - r(col, row)) <= 1e-9)) {
                    return false;
                }
            }
        }
    }
    return true;
}

void MatToQuat_korvel(benchmark::State& state) {
    if (!EveryBranchTaken()) {
        state.SkipWithError("the rotation pool misses a branch");
        return;
    }
    std::vector<ixMtx4d> m = KorvelMatrices();
    std::size_t i = 0;
    for (auto _ : state) {
        ixVec4d q;
        EyeMatToQuat(m[i & bench::kPoolMask], &q);
        benchmark::DoNotOptimize(q);
        ++i;
    }
}

void MatToQuat_eigen(benchmark::State& state) {
    if (!MatToQuatAgrees()) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    const std::vector<Eigen::Matrix3d>& r = RotationPool();
    std::size_t i = 0;
    for (auto _ : state) {
        Eigen::Quaterniond q(r[i & bench::kPoolMask]);
        benchmark::DoNotOptimize(q);
        ++i;
    }
}

void QuatToMat_korvel(benchmark::State& state) {
    std::vector<ixVec4d> q = KorvelQuaternions();
    ixMtx4d m; // every element is overwritten by each call
    std::size_t i = 0;
    for (auto _ : state) {
        EyeQuatToMat(q[i & bench::kPoolMask], &m);
        benchmark::DoNotOptimize(m);
        ++i;
    }
}

void QuatToMat_eigen(benchmark::State& state) {
    if (!QuatToMatAgrees()) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    const std::vector<Eigen::Quaterniond> q = EigenQuaternions();
    std::size_t i = 0;
    for (auto _ : state) {
        Eigen::Matrix3d m = q[i & bench::kPoolMask].toRotationMatrix();
        benchmark::DoNotOptimize(m);
        ++i;
    }
}

// The same work as EyeQuatToMat: one division by |q|^2, no square root,
// all sixteen elements of a 4x4 matrix written.
void QuatToMatEqualWork_eigen(benchmark::State& state) {
    if (!ScaledRotationAgrees()) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    const std::vector<Eigen::Quaterniond> q = EigenQuaternions();
    std::size_t i = 0;
    for (auto _ : state) {
        Eigen::Matrix4d m = ScaledRotation4(q[i & bench::kPoolMask]);
        benchmark::DoNotOptimize(m);
        ++i;
    }
}

BENCHMARK(MatToQuat_korvel)->Name("EyeMatToQuat/korvel");
BENCHMARK(MatToQuat_eigen)->Name("EyeMatToQuat/eigen");
BENCHMARK(QuatToMat_korvel)->Name("EyeQuatToMat/korvel");
BENCHMARK(QuatToMat_korvel)->Name("EyeQuatToMat equal work/korvel");
BENCHMARK(QuatToMat_eigen)->Name("EyeQuatToMat/eigen");
BENCHMARK(QuatToMatEqualWork_eigen)->Name("EyeQuatToMat equal work/eigen-scaled");

} // namespace
