// Compiled against the report room alone, once as it may be and once with an include of a room
// above it. The first must build and the second must not: the rooms' include folders, not a
// convention, keep the layers.
#ifdef REACH_ABOVE_THE_ROOM
#include "framework/input/check_stream.h"
#else
#include "framework/report/report.h"
#endif

int layer_probe() { return 0; }
