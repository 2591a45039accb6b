#include <korvel/routines/polygon.h>

#include <gtest/gtest.h>
