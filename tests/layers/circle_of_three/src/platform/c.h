#include <platform/a.h>
