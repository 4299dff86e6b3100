#include "lib/b/High.h"
#include "lib/a/Low.h"
