// Numbered plain 4x4 transform builders (being written).
#pragma once
