#include <korvel/routines/angles.h>

double PtPtAngle2d(double, double, double, double) {
    return 0;
}
double PtPtDirAngle(double, double, double, double) {
    return 0;
}
double PtPtAtan2(double, double, double, double) {
    return 0;
}
double RoundTo(double, int) {
    return 0;
}
