// Compiled against the report room: its own header and one of the platform room, which it names.
// The rooms' include folders, not a convention, keep the layers; this unit shows that they leave
// a room what it may use.
#include "framework/platform/platform.h"
#include "framework/report/report.h"

int layer_probe() { return 0; }
