#include "Pong.h"
#include "Ping.h"
#include "PongParts.h"
