#include "ui/a.h"
