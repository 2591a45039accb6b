#include <korvel/routines/exchanges.h>

// Each exchange copies the first operand aside, copies the second into the
// first and the copy into the second; the records go through their
// operator=. The two operands may be the same object.

void SwapBytes(unsigned char* a, unsigned char* b) {
    const unsigned char t = *a;
    *a = *b;
    *b = t;
}

void SwapDouble(double* a, double* b) {
    const double t = *a;
    *a = *b;
    *b = t;
}

void SwapXY(XY* a, XY* b) {
    const XY t(*a);
    *a = *b;
    *b = t;
}

void SwapXYZ(XYZ* a, XYZ* b) {
    const XYZ t(*a);
    *a = *b;
    *b = t;
}

void SwapXYZW(XYZW* a, XYZW* b) {
    const XYZW t(*a);
    *a = *b;
    *b = t;
}
