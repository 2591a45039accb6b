#include <korvel/routines/exchanges.h>

void SwapBytes(unsigned char*, unsigned char*) {}
void SwapDouble(double*, double*) {}
void SwapXY(XY*, XY*) {}
void SwapXYZ(XYZ*, XYZ*) {}
void SwapXYZW(XYZW*, XYZW*) {}
