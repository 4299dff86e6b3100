#include "PongParts.h"
