#include <korvel/routines/predicates.h>

#include <gtest/gtest.h>
