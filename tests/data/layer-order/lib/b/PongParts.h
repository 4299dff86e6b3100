#pragma once
// Shared by the parts of Pong: its private header, no cycle.
#include "Pong.h"
