#include "platform/c.h"
