// Whole arrays of points and vectors through one matrix.
#pragma once

#include <korvel/export.h>
