#include <korvel/routines/dense_solvers.h>

#include <gtest/gtest.h>
