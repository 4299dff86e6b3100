#pragma once
#include "lib/b/Pong.h"
