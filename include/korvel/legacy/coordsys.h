// The legacy coordinate system (being written).
#pragma once
