// Numbered point and vector primitives (being written).
#pragma once
