#include <korvel/routines/box_routines.h>

#include <gtest/gtest.h>
