#include <korvel/routines/polygon.h>

int IsPtInPolygon(const XYPOLY&, XY) {
    return 0;
}
int IsPtInPolygonTol(const XYPOLY&, XY, double) {
    return 0;
}
