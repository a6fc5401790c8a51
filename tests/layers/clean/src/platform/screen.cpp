#include "platform/screen.h"
#include <cstdint>
