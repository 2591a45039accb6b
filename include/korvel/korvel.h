// The whole public interface of korvel.
#pragma once

#include <korvel/export.h>
#include <korvel/platform.h>

#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>
