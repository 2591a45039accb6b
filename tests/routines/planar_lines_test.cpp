#include <korvel/routines/planar_lines.h>

#include <gtest/gtest.h>
