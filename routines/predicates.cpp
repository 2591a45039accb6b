#include <korvel/routines/predicates.h>

int IsValEqual(double, double) {
    return 0;
}
int IsPtPtSame(const XYZ&, const XYZ&) {
    return 0;
}
int IsVecZero(const XYZ&) {
    return 0;
}
int IsVecNull(XYZ) {
    return 0;
}
int IsPtPtNear2d(const XY&, const XY&, double) {
    return 0;
}
int IsPtPtNear(const XYZ&, const XYZ&, double) {
    return 0;
}
int IsVecSameDir(const XYZ&, const XYZ&, double) {
    return 0;
}
int IsVecParallel(const XYZ&, const XYZ&, double) {
    return 0;
}
int IsTriangleValid(const XYZ&, const XYZ&, const XYZ&) {
    return 0;
}
int IsPtsCollinear(XYZ, XYZ, XYZ) {
    return 0;
}
int IsPtOnPlane(XYZ, PLANE) {
    return 0;
}
int IsPlaneSame(double, double, double, double, PLANE) {
    return 0;
}
int IsPtsCoplanar(const XYZ*, int, double[4]) {
    return 0;
}
int IsPtsCoplanarW(const XYZW*, int, double[4]) {
    return 0;
}
