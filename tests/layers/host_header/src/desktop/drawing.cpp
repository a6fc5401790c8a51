#include "platform/sdl_host.h"
