// Solving linear systems with both solvers: the same 3x3 system through
// GaussEliminationSolver (two right-hand sides at once) and LinrGaus
// (complete pivoting), a small leading pivot that the first solver steps
// over, and singular systems: one that both report with 0, and one that
// only the first solver's absolute pivot threshold catches. Both solvers destroy
// their coefficients, so each call gets a fresh copy.
#include "example_format.h"

#include <korvel/solvers.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using example::Short;

// 2x + y - z = 8, -3x - y + 2z = -11, -2x + y + 2z = -3: the solution is
// (2, 3, -1). Row by row.
const std::vector<double> kCoefficients = {2, 1, -1, -3, -1, 2, -2, 1, 2};

std::string Vector3(const double* v, int stride) {
    return "(" + Short(v[0]) + ", " + Short(v[stride]) + ", " + Short(v[2 * stride]) + ")";
}

void TwoRightHandSides() {
    std::printf("GaussEliminationSolver: one system, two right-hand sides\n");
    std::vector<double> a = kCoefficients;
    // b is 3 x 2, row by row: column 0 gives (2, 3, -1), column 1 gives (1, 1, 1).
    std::vector<double> b = {8, 2, -11, -2, -3, 1};
    const int solved = GaussEliminationSolver(3, a.data(), 2, b.data());
    std::printf("  result %d\n", solved);
    std::printf("  column 0 solution %s\n", Vector3(&b[0], 2).c_str());
    std::printf("  column 1 solution %s\n", Vector3(&b[1], 2).c_str());
}

void CompletePivoting() {
    std::printf("\nLinrGaus: the same system, one right-hand side\n");
    std::vector<double> a = kCoefficients;
    std::vector<double> b = {8, -11, -3};
    const int solved = LinrGaus(a.data(), b.data(), 3);
    std::printf("  result %d, solution %s\n", solved, Vector3(b.data(), 1).c_str());
}

void SmallLeadingPivot() {
    std::printf("\nA leading coefficient of 1e-6: x + y = 2, 1e-6 x + y = 1\n");
    // Written with the small pivot first. GaussEliminationSolver accepts a
    // pivot only above 1e-5 in magnitude, so it exchanges row 0 with the
    // first row below that passes; LinrGaus pivots on the largest entry.
    const std::vector<double> coefficients = {1e-6, 1, 1, 1};
    std::vector<double> a = coefficients;
    std::vector<double> b = {1, 2};
    const int gauss = GaussEliminationSolver(2, a.data(), 1, b.data());
    std::printf("  GaussEliminationSolver %d: (%s, %s)\n", gauss, Short(b[0]).c_str(),
                Short(b[1]).c_str());
    a = coefficients;
    b = {1, 2};
    const int linr = LinrGaus(a.data(), b.data(), 2);
    std::printf("  LinrGaus               %d: (%s, %s)\n", linr, Short(b[0]).c_str(),
                Short(b[1]).c_str());
}

void SingularSystems() {
    std::printf("\nA singular system: row 1 is twice row 0\n");
    const std::vector<double> exact = {1, 2, 3, 2, 4, 6, 1, 0, 1};
    std::vector<double> a = exact;
    std::vector<double> b = {1, 2, 3};
    std::printf("  GaussEliminationSolver returns %d\n",
                GaussEliminationSolver(3, a.data(), 1, b.data()));
    a = exact;
    b = {1, 2, 3};
    std::printf("  LinrGaus returns %d\n", LinrGaus(a.data(), b.data(), 3));
    std::printf("  (after 0 both arrays are partly eliminated and hold no answer)\n");

    std::printf("\nSingular on paper, not in rounded arithmetic: row 2 is row 0 plus row 1\n");
    // GaussEliminationSolver refuses the last pivot, rounded near zero, as
    // at most 1e-5; LinrGaus refuses only a pivot d with d + 1 == 1, so the
    // rounding residue passes and the solution is meaningless.
    const std::vector<double> rounded = {1, 2, 3, 4, 5, 6, 5, 7, 9};
    a = rounded;
    b = {1, 2, 3};
    std::printf("  GaussEliminationSolver returns %d\n",
                GaussEliminationSolver(3, a.data(), 1, b.data()));
    a = rounded;
    b = {1, 2, 3};
    std::printf("  LinrGaus returns %d\n", LinrGaus(a.data(), b.data(), 3));
}

} // namespace

int main() {
    TwoRightHandSides();
    CompletePivoting();
    SmallLeadingPivot();
    SingularSystems();
    return 0;
}
