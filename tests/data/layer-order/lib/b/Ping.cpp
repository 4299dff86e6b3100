#include "Ping.h"
