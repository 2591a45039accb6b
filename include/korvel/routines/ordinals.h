// The numbered routines looked up by ordinal (being written).
#pragma once
