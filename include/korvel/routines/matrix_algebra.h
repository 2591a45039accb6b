// Numbered plain 4x4 matrix algebra (being written).
#pragma once
