#include <korvel/routines/dense_solvers.h>

int GaussSolvePivot(double**, int, double*) {
    return 0;
}
int GaussSolve4(double**, int, double (*)[4]) {
    return 0;
}
void TridiagSolve4(const double*, double*, const double*, int, double (*)[4], double (*)[4]) {}
int LeastSquaresQR(double**, int, int, double**, int, double**) {
    return 0;
}
void LeastSquaresQR4(double**, int, int, const double (*)[4], double (*)[4]) {}
void DenseMtxTranspose(double**, int, int, double**) {}
void DenseMtxMul(double**, int, int, double**, int, double**) {}
