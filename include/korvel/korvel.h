// The whole public interface of korvel.
#pragma once

#include <korvel/export.h>
#include <korvel/platform.h>
#include <korvel/version.h>

#include <korvel/box2d.h>
#include <korvel/box3d.h>
#include <korvel/circle2d.h>
#include <korvel/constants.h>
#include <korvel/construct3d.h>
#include <korvel/intersect2d.h>
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/mtxpar4d.h>
#include <korvel/point_batch.h>
#include <korvel/ptr_disposal.h>
#include <korvel/rot3d.h>
#include <korvel/solvers.h>
#include <korvel/unit_scaling.h>
#include <korvel/vec2d.h>
#include <korvel/vec2f.h>
#include <korvel/vec3d.h>
#include <korvel/vec3f.h>
#include <korvel/vec4d.h>

// The legacy layer: value classes and the numbered routines on them.
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/coordsys.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>
#include <korvel/routines/angles.h>
#include <korvel/routines/box_routines.h>
#include <korvel/routines/dense_solvers.h>
#include <korvel/routines/exchanges.h>
#include <korvel/routines/matrix_algebra.h>
#include <korvel/routines/ordinals.h>
#include <korvel/routines/planar_lines.h>
#include <korvel/routines/polygon.h>
#include <korvel/routines/predicates.h>
#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>
#include <korvel/routines/transform_builders.h>
