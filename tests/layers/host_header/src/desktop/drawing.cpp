#include "hosts/sdl_host.h"
