// Included first in every translation unit of a test program whose sources
// are plain standard C++ (the numbered routines' tests). On Windows the
// library's records come from <windef.h>, which defines near and far as
// empty macros (old pointer qualifiers); a test naming a point or a value
// near or far would then not compile. <windef.h> is included here once, and
// the two macros are removed before the test's own code is read (the
// platform's FAR and NEAR are separate macros and stay defined).
#pragma once

#include <korvel/win_types.h>

#undef near
#undef far
