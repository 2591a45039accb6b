// The dense solvers beside Eigen (to be written).
#include "bench_support.h"
