#include <korvel/point_batch.h>
