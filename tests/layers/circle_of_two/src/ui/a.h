#include "ui/b.h"
