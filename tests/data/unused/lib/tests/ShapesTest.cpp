#include "lib/Shapes.h"

double Check(const Square& s) { return OnlyTested() + TotalArea(s, s); }
