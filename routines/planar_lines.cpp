#include <korvel/routines/planar_lines.h>

#include <korvel/routines/primitives.h>

#include <cmath>

// Every result is formed in locals before an output is written, so an output
// may be the same record as an input, and a routine that returns 0 has
// written only what its contract states.

namespace {

double Dist2d(double ax, double ay, double bx, double by) {
    return PtPtDist2d(XY(ax, ay), XY(bx, by));
}

// Where a negative discriminant between -1e-5 and 0 is a tangent: returns
// false when disc < -1e-5 (strict, no intersection); otherwise *root is the
// square root, with every disc below 1e-5 counted as 0. The two tests meet,
// so disc = -1e-5 exactly is a tangent and never reaches sqrt as a negative
// number.
bool DiscRoot(double disc, double* root) {
    if (disc < -1e-5) {
        return false;
    }
    if (disc < 1e-5) {
        disc = 0.0;
    }
    *root = std::sqrt(disc);
    return true;
}

} // namespace

int LnCoef2Pts(double x1, double y1, double x2, double y2, double* A, double* B, double* C) {
    const double a = y2 - y1, b = x1 - x2;
    *A = a;
    *B = b;
    if (std::fabs(a) < 1e-12 && std::fabs(b) < 1e-12) {
        return 0;
    }
    *C = y1 * x2 - x1 * y2;
    return 1;
}

void LnCoefPtDir(double dx, double dy, double px, double py, double* A, double* B, double* C) {
    const double c = dx * py - dy * px;
    *A = dy;
    *B = -dx;
    *C = c;
}

int PtLnFoot2d(double px, double py, double x1, double y1, double x2, double y2, double* fx,
               double* fy) {
    double a1, b1, c1;
    if (LnCoef2Pts(x1, y1, x2, y2, &a1, &b1, &c1) == 0) {
        return 0;
    }
    double a2, b2, c2;
    LnCoefPtDir(a1, b1, px, py, &a2, &b2, &c2);
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) <= 1e-12) {
        return 0;
    }
    const double x = (b1 * c2 - b2 * c1) / det;
    const double y = (a2 * c1 - a1 * c2) / det;
    *fx = x;
    *fy = y;
    return 1;
}

namespace {

// The foot of P on the segment's line, or P itself when there is none.
void FootOrPoint(double px, double py, double x1, double y1, double x2, double y2, double* fx,
                 double* fy) {
    if (PtLnFoot2d(px, py, x1, y1, x2, y2, fx, fy) == 0) {
        *fx = px;
        *fy = py;
    }
}

// The unclamped parameter of F along the segment, from x where the segment
// spans 1e-12 or more in x (inclusive), else from y; false when both spans
// are below 1e-12 (strict).
bool SegParam(double fx, double fy, double x1, double y1, double x2, double y2, double* t) {
    if (std::fabs(x2 - x1) >= 1e-12) {
        *t = (fx - x1) / (x2 - x1);
        return true;
    }
    if (std::fabs(y2 - y1) < 1e-12) {
        return false;
    }
    *t = (fy - y1) / (y2 - y1);
    return true;
}

} // namespace

double PtSegParam2d(double px, double py, double x1, double y1, double x2, double y2) {
    double fx, fy, t;
    FootOrPoint(px, py, x1, y1, x2, y2, &fx, &fy);
    if (!SegParam(fx, fy, x1, y1, x2, y2, &t)) {
        return 0.0;
    }
    if (t < 0.0) {
        return 0.0;
    }
    if (t > 1.0) {
        return 1.0;
    }
    return t;
}

double PtSegNearest2d(double px, double py, double x1, double y1, double x2, double y2, double* nx,
                      double* ny) {
    double fx, fy, t;
    FootOrPoint(px, py, x1, y1, x2, y2, &fx, &fy);
    if (!SegParam(fx, fy, x1, y1, x2, y2, &t) || t < 0.0) {
        *nx = x1;
        *ny = y1;
        return 0.0;
    }
    if (t > 1.0) {
        *nx = x2;
        *ny = y2;
        return 1.0;
    }
    *nx = fx;
    *ny = fy;
    return t;
}

double PtLnDist2d(double px, double py, double x1, double y1, double x2, double y2) {
    double fx, fy;
    if (PtLnFoot2d(px, py, x1, y1, x2, y2, &fx, &fy) == 0) {
        return Dist2d(px, py, x1, y1);
    }
    return Dist2d(px, py, fx, fy);
}

double PtSegDist2d(double px, double py, double x1, double y1, double x2, double y2) {
    double fx, fy;
    if (PtLnFoot2d(px, py, x1, y1, x2, y2, &fx, &fy) == 0) {
        return Dist2d(px, py, x1, y1);
    }
    // Each product is negative between the ends and positive beyond them; the
    // slack of (1e-5)^2 on it, strict, is written as that product, the double
    // 1.0000000000000002e-10.
    const double eps = 1e-5 * 1e-5;
    if ((fx - x1) * (fx - x2) < eps && (fy - y1) * (fy - y2) < eps) {
        return Dist2d(px, py, fx, fy);
    }
    const double toFirst = Dist2d(px, py, x1, y1), toSecond = Dist2d(px, py, x2, y2);
    return toSecond < toFirst ? toSecond : toFirst;
}

int LnLnIntersectPts(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4, double* x, double* y) {
    const double a1 = y2 - y1, b1 = x1 - x2, c1 = -(a1 * x1 + b1 * y1);
    const double a2 = y4 - y3, b2 = x3 - x4, c2 = -(a2 * x3 + b2 * y3);
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < 1e-12) {
        return 0;
    }
    // Two near-horizontal lines give no x to divide out, even when they are
    // not parallel: refused before anything is written.
    if (std::fabs(a1) < 1e-12 && std::fabs(a2) < 1e-12) {
        return 0;
    }
    const double yy = (a2 * c1 - a1 * c2) / det;
    const double xx = std::fabs(a2) < 1e-12 ? -(b1 * yy + c1) / a1 : -(b2 * yy + c2) / a2;
    *x = xx;
    *y = yy;
    return 1;
}

namespace {

// The crossing of P1P2 with Q1Q2 at parameter r on P1P2, where r and the
// parameter s on Q1Q2 pass the given limits; 0, with nothing written,
// for parallel lines (|den| < 1e-5^3, strict, written as that product, the
// double 1.0000000000000003e-15) or a crossing outside the limits.
int CrossSegment(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4, bool ray, double* x, double* y) {
    const double den = (x4 - x3) * (y2 - y1) - (y4 - y3) * (x2 - x1);
    if (std::fabs(den) < 1e-5 * 1e-5 * 1e-5) {
        return 0;
    }
    const double wx = x3 - x1, wy = y3 - y1;
    const double r = (wy * (x4 - x3) - wx * (y4 - y3)) / den;
    if (ray) {
        if (r < 1e-10) {
            return 0;
        }
    } else if (r < -1e-10 || r > 1.0000000001) {
        return 0;
    }
    const double s = (wy * (x2 - x1) - wx * (y2 - y1)) / den;
    if (s < -1e-10 || s > 1.0000000001) {
        return 0;
    }
    const double xx = (1 - r) * x1 + r * x2, yy = (1 - r) * y1 + r * y2;
    *x = xx;
    *y = yy;
    return 1;
}

} // namespace

int RaySegIntersect2d(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double* x, double* y) {
    return CrossSegment(x1, y1, x2, y2, x3, y3, x4, y4, true, x, y);
}

int SegSegIntersect2d(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double* x, double* y) {
    return CrossSegment(x1, y1, x2, y2, x3, y3, x4, y4, false, x, y);
}

int LnLnParams2d(const XY& p1, const XY& d1, const XY& p2, const XY& d2, double* t1, double* t2,
                 XY* pt) {
    const double e = d2.x * d2.x + d2.y * d2.y;
    const double f = d1.x * d1.x + d1.y * d1.y;
    const double g = -(d1.x * d2.x + d1.y * d2.y);
    const double h = e * f - g * g;
    // Strict, written as the product (1e-5)^2, the double
    // 1.0000000000000002e-10.
    if (std::fabs(h) < 1e-5 * 1e-5) {
        return 0;
    }
    const double wx = p2.x - p1.x, wy = p2.y - p1.y;
    const double u = d1.x * wx + d1.y * wy;
    const double v = -(d2.x * wx + d2.y * wy);
    const double s1 = (e * u - v * g) / h;
    const double s2 = (v * f - u * g) / h;
    const XY on(p1.x + s1 * d1.x, p1.y + s1 * d1.y);
    *t1 = s1;
    *t2 = s2;
    pt->Set(on.x, on.y);
    return 1;
}

int LnConicIntersect(double a, double b, double c, double kxx, double kyy, double kxy, double kx,
                     double ky, double k0, XYZ* p, XYZ* q) {
    double px, py, qx, qy;
    if (std::fabs(b) < 1e-5) {
        // A vertical line, x = -c / a.
        if (std::fabs(a) < 1e-5) {
            return 0;
        }
        const double x0 = -c / a;
        px = qx = x0;
        const double lin = ky - c * kxy / a;
        const double con = kxx * (c * c) / (a * a) - kx * c / a + k0;
        if (std::fabs(kyy) < 1e-5) {
            if (std::fabs(lin) < 1e-5) {
                return 0;
            }
            py = qy = -con / lin;
        } else {
            double r;
            if (!DiscRoot(lin * lin - 4 * kyy * con, &r)) {
                return 0;
            }
            py = 0.5 * (r - lin) / kyy;
            qy = 0.5 * (-lin - r) / kyy;
        }
    } else {
        // y = -(a x + c) / b substituted, multiplied through by b^2.
        const double qa = kxx * (b * b) + kyy * (a * a) - kxy * a * b;
        const double qb = 2 * a * c * kyy - kxy * b * c + kx * (b * b) - ky * a * b;
        const double qc = kyy * (c * c) - ky * b * c + k0 * (b * b);
        double r;
        if (!DiscRoot(qb * qb - 4 * qa * qc, &r)) {
            return 0;
        }
        if (std::fabs(qa) < 1e-5) {
            if (std::fabs(qb) < 1e-5) {
                return 0;
            }
            px = qx = -qc / qb;
        } else {
            px = 0.5 * (r - qb) / qa;
            qx = 0.5 * (-qb - r) / qa;
        }
        py = -(a * px + c) / b;
        qy = -(a * qx + c) / b;
    }
    p->Set(px, py, 0.0);
    q->Set(qx, qy, 0.0);
    return 1;
}
