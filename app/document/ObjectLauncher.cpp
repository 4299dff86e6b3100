// The object launcher and the object's reference node.
#include "app/document/TamsoraDoc.h"

int CTamsoraDoc::EditObject(int, int) { return -1; }
