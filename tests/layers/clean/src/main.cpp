#include "core/main_loop.h"
#include "hosts/sdl_host.h"
