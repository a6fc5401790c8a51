#include "sdl_host.h"
