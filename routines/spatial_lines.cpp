#include <korvel/routines/spatial_lines.h>

#include <cmath>

double PtLnDist(const XYZ& p, const XYZ& a, const XYZ& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
    const double lineSq = dx * dx + dy * dy + dz * dz;
    const double offsetSq = wx * wx + wy * wy + wz * wz;
    const double along = wx * dx + wy * dy + wz * dz;
    if (std::fabs(lineSq) > 1e-12) {
        return std::sqrt(std::fabs(offsetSq - along * along / lineSq));
    }
    return std::sqrt(offsetSq);
}
