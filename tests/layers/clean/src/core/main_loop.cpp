#include "core/main_loop.h"
#include "../platform/screen.h"
