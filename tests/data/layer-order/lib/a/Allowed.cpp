#include "lib/b/High.h"
