// The bounding box of a box carried by an affine matrix, beside Eigen.
//
// korvel's box *= M bounds the eight mapped corners (one point product, three
// edge products, seven sums, strict min/max). The Eigen peers: an
// AlignedBox3d grown by the eight corners through an Affine3d, and Eigen's
// own AlignedBox::transformed (centre and absolute-value extent), which gives
// the same box up to rounding. The Affine3d holds M^T (column vectors).
#include "bench_support.h"

#include <korvel/box3d.h>
#include <korvel/mtx4d.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <cmath>
#include <vector>

namespace {

// kPool affine matrices as 16 row-major doubles.
const std::vector<double>& AffinePool() {
    static const std::vector<double> pool = bench::RandomAffineRows(4242);
    return pool;
}

// kPool boxes as (min x, y, z, max x, y, z), every extent positive.
const std::vector<double>& BoxPool() {
    static const std::vector<double> pool = [] {
        const std::vector<double> corner = bench::RandomDoubles(3 * bench::kPool, -10.0, 10.0, 99);
        const std::vector<double> size = bench::RandomDoubles(3 * bench::kPool, 0.1, 5.0, 100);
        std::vector<double> v(6 * bench::kPool);
        for (std::size_t i = 0; i < 3 * bench::kPool; ++i) {
            v[6 * (i / 3) + i % 3] = corner[i];
            v[6 * (i / 3) + 3 + i % 3] = corner[i] + size[i];
        }
        return v;
    }();
    return pool;
}

std::vector<ixMtx4d> KorvelMatrices() {
    return bench::KorvelMatrices(AffinePool());
}

std::vector<ixBox3d> KorvelBoxes() {
    std::vector<ixBox3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const double* b = &BoxPool()[6 * i];
        v.emplace_back(b[0], b[3], b[1], b[4], b[2], b[5]);
    }
    return v;
}

std::vector<Eigen::Affine3d> EigenAffines() {
    std::vector<Eigen::Affine3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.emplace_back(Eigen::Matrix4d(Eigen::Map<const Eigen::Matrix4d>(&AffinePool()[16 * i])));
    }
    return v;
}

std::vector<Eigen::AlignedBox3d> EigenBoxes() {
    std::vector<Eigen::AlignedBox3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const double* b = &BoxPool()[6 * i];
        v.emplace_back(Eigen::Vector3d(b[0], b[1], b[2]), Eigen::Vector3d(b[3], b[4], b[5]));
    }
    return v;
}

// The matrix paired with box i in every loop.
std::size_t MatrixIndex(std::size_t i) {
    return (i * 5) & bench::kPoolMask;
}

// True when the peer's box i agrees with korvel's within 1e-9.
template <class Peer>
bool AgreesWithKorvel(Peer peer) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    std::vector<ixBox3d> b = KorvelBoxes();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        b[i] *= m[MatrixIndex(i)];
        const Eigen::AlignedBox3d got = peer(i);
        for (long axis = 0; axis < 3; ++axis) {
            if (!(std::fabs(got.min()[axis] - b[i].get_min(axis)) <= 1e-9 &&
                  std::fabs(got.max()[axis] - b[i].get_max(axis)) <= 1e-9)) {
                return false;
            }
        }
    }
    return true;
}

void BoxTransform_korvel(benchmark::State& state) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    const std::vector<ixBox3d> boxes = KorvelBoxes();
    std::size_t i = 0;
    for (auto _ : state) {
        ixBox3d b = boxes[i & bench::kPoolMask];
        b *= m[MatrixIndex(i)];
        benchmark::DoNotOptimize(b);
        ++i;
    }
}

Eigen::AlignedBox3d CornerBound(const Eigen::AlignedBox3d& box, const Eigen::Affine3d& t) {
    Eigen::AlignedBox3d r; // empty
    for (int k = 0; k < 8; ++k) {
        r.extend(t * box.corner(static_cast<Eigen::AlignedBox3d::CornerType>(k)));
    }
    return r;
}

void BoxTransformCorners_eigen(benchmark::State& state) {
    const std::vector<Eigen::Affine3d> m = EigenAffines();
    const std::vector<Eigen::AlignedBox3d> boxes = EigenBoxes();
    if (!AgreesWithKorvel(
            [&](std::size_t i) { return CornerBound(boxes[i], m[MatrixIndex(i)]); })) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Eigen::AlignedBox3d b = CornerBound(boxes[i & bench::kPoolMask], m[MatrixIndex(i)]);
        benchmark::DoNotOptimize(b);
        ++i;
    }
}

void BoxTransformed_eigen(benchmark::State& state) {
    const std::vector<Eigen::Affine3d> m = EigenAffines();
    const std::vector<Eigen::AlignedBox3d> boxes = EigenBoxes();
    if (!AgreesWithKorvel([&](std::size_t i) { return boxes[i].transformed(m[MatrixIndex(i)]); })) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Eigen::AlignedBox3d b = boxes[i & bench::kPoolMask].transformed(m[MatrixIndex(i)]);
        benchmark::DoNotOptimize(b);
        ++i;
    }
}

BENCHMARK(BoxTransform_korvel)->Name("Box3d *= Mtx4d/korvel");
BENCHMARK(BoxTransformCorners_eigen)->Name("Box3d *= Mtx4d/eigen-corners");
BENCHMARK(BoxTransformed_eigen)->Name("Box3d *= Mtx4d/eigen-transformed");

} // namespace
