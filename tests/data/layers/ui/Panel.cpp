#include "ui/Window.h"
void f(Record& r) { r.SetInt32(r.OffSlotCount, 2); }
void g(Record& r) { r.SetInt32(48, 2); }
