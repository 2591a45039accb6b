#include "bench_support.h"
