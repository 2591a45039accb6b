#include <korvel/routines/angles.h>

#include <gtest/gtest.h>
