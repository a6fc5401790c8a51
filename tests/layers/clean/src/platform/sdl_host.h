#pragma once
#include"screen.h"
