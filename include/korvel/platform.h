// The platform stand-ins in one include: the class library's exceptions and
// collections, the Win32 integer types and records, and the application
// object.
#pragma once

#include <korvel/app.h>
#include <korvel/containers.h>
#include <korvel/win_types.h>
