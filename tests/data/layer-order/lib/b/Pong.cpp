#include "Pong.h"
#include "Ping.h"
