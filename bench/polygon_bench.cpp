// IsPtInPolygon beside a straightforward even-odd count on star-shaped
// polygons of 10, 1,000 and 100,000 edges.
//
// korvel's routine is called through the shared library, as hosts call it.
// The reference flips a flag for each edge with one end strictly above the
// point's line that meets the line right of the point; it knows no
// boundary, so the query points are kept at least 1e-6 from every edge, and
// the reference is checked against korvel on the whole pool before timing.
#include "bench_support.h"

#include <korvel/legacy/points.h>
#include <korvel/routines/polygon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// A star-shaped polygon about the origin: n vertices at sorted random
// angles and random radii in [0.5, 1], the first repeated at the end.
std::vector<XY> StarPolygon(std::size_t n) {
    std::mt19937_64 rng(1000 + n);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), radius(0.5, 1.0);
    std::vector<double> angles(n);
    for (double& a : angles) {
        a = angle(rng);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<XY> v;
    for (double a : angles) {
        const double r = radius(rng);
        v.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    v.push_back(v.front());
    return v;
}

double SegmentDistance(const XY& p, const XY& a, const XY& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::min(1.0, std::max(0.0, (wx * dx + wy * dy) / len2)) : 0.0;
    return std::hypot(wx - t * dx, wy - t * dy);
}

// kPool query points in [-1, 1]^2, each at least 1e-6 from every edge.
std::vector<XY> QueryPoints(const std::vector<XY>& closed) {
    std::mt19937_64 rng(77 + closed.size());
    std::uniform_real_distribution<double> coord(-1.0, 1.0);
    std::vector<XY> points;
    while (points.size() < bench::kPool) {
        const XY p(coord(rng), coord(rng));
        double nearest = 1.0;
        for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
            nearest = std::min(nearest, SegmentDistance(p, closed[i], closed[i + 1]));
        }
        if (nearest >= 1e-6) {
            points.push_back(p);
        }
    }
    return points;
}

// The polygon of n edges and its query points, built once per size.
struct Fixture {
    std::vector<XY> closed;
    std::vector<XY> points;

    XYPOLY Poly() { return XYPOLY{static_cast<std::int32_t>(closed.size() - 1), closed.data()}; }
};

Fixture& FixtureOf(std::size_t n) {
    static std::map<std::size_t, Fixture> fixtures;
    auto it = fixtures.find(n);
    if (it == fixtures.end()) {
        Fixture f;
        f.closed = StarPolygon(n);
        f.points = QueryPoints(f.closed);
        it = fixtures.emplace(n, std::move(f)).first;
    }
    return it->second;
}

int EvenOdd(const XYPOLY& poly, XY pt) {
    bool inside = false;
    const XY* p = poly.pts;
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const XY &a = p[i], &b = p[i + 1];
        if ((a.y > pt.y) != (b.y > pt.y) && pt.x < a.x + (pt.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

void IsPtInPolygon_korvel(benchmark::State& state) {
    Fixture& f = FixtureOf(static_cast<std::size_t>(state.range(0)));
    const XYPOLY poly = f.Poly();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsPtInPolygon(poly, f.points[i & bench::kPoolMask]));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * poly.n);
}

void IsPtInPolygon_evenOdd(benchmark::State& state) {
    Fixture& f = FixtureOf(static_cast<std::size_t>(state.range(0)));
    const XYPOLY poly = f.Poly();
    int inside = 0;
    for (const XY& p : f.points) {
        const int expected = IsPtInPolygon(poly, p);
        if (EvenOdd(poly, p) != expected) {
            state.SkipWithError("the even-odd reference differs from korvel");
            return;
        }
        inside += expected;
    }
    if (inside == 0 || inside == static_cast<int>(bench::kPool)) {
        state.SkipWithError("the query points are not both inside and outside");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvenOdd(poly, f.points[i & bench::kPoolMask]));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * poly.n);
}

BENCHMARK(IsPtInPolygon_korvel)->Name("IsPtInPolygon/korvel")->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(IsPtInPolygon_evenOdd)->Name("IsPtInPolygon/even-odd")->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
