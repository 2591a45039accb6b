#include <korvel/routines/planar_lines.h>

int LnCoef2Pts(double, double, double, double, double*, double*, double*) {
    return 0;
}
void LnCoefPtDir(double, double, double, double, double*, double*, double*) {}
int PtLnFoot2d(double, double, double, double, double, double, double*, double*) {
    return 0;
}
double PtSegParam2d(double, double, double, double, double, double) {
    return 0;
}
double PtSegNearest2d(double, double, double, double, double, double, double*, double*) {
    return 0;
}
double PtLnDist2d(double, double, double, double, double, double) {
    return 0;
}
double PtSegDist2d(double, double, double, double, double, double) {
    return 0;
}
int LnLnIntersectPts(double, double, double, double, double, double, double, double, double*,
                     double*) {
    return 0;
}
int RaySegIntersect2d(double, double, double, double, double, double, double, double, double*,
                      double*) {
    return 0;
}
int SegSegIntersect2d(double, double, double, double, double, double, double, double, double*,
                      double*) {
    return 0;
}
int LnLnParams2d(const XY&, const XY&, const XY&, const XY&, double*, double*, XY*) {
    return 0;
}
int LnConicIntersect(double, double, double, double, double, double, double, double, double, XYZ*,
                     XYZ*) {
    return 0;
}
