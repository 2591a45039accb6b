#pragma once

#include <korvel/export.h>
