#include <korvel/routines/exchanges.h>

#include <gtest/gtest.h>
