// The legacy boxes BOX and BOX3D (being written).
#pragma once
