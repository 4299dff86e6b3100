#pragma once
#include "lib/b/High.h"
