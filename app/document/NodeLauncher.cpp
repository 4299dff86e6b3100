// The node launcher: variable, fixed and ATT nodes.
#include "app/document/TamsoraDoc.h"

int CTamsoraDoc::EditNodeItem(std::int32_t, int, int) { return -1; }
