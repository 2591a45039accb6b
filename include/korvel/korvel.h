// The whole public interface of korvel.
#pragma once

#include <korvel/export.h>
#include <korvel/platform.h>

#include <korvel/constants.h>
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/vec2d.h>
#include <korvel/vec2f.h>
#include <korvel/vec3d.h>
#include <korvel/vec3f.h>
#include <korvel/vec4d.h>
