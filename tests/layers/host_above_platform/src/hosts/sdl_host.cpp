#include "core/main_loop.h"
