#include "core/main_loop.h"
#include "platform/sdl_host.h"
