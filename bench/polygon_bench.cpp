// Point in polygon beside a straightforward reference (to be written).
#include "bench_support.h"
