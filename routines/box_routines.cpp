#include <korvel/routines/box_routines.h>

int IsBoxBoxIntersect(const BOX3D&, const BOX3D&) {
    return 0;
}
int IsBox3Intersect(const BOX3D&, const BOX3D&, const BOX3D&) {
    return 0;
}
double BoxBoxSpanAlongDir(const BOX3D&, const BOX3D&, const XYZ&) {
    return 0;
}
BOX3D* TriListToBoxes(const TriNode*) {
    return new BOX3D[0];
}
