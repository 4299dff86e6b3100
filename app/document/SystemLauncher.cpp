// The system launcher and the related-system flows.
#include "app/document/TamsoraDoc.h"

int CTamsoraDoc::EditSystem(int, int, std::int32_t) { return -1; }
void CTamsoraDoc::EditOwningSystem(int, int, const std::function<int(int)>&) {}
int CTamsoraDoc::EditRelatedSystem(int, int, int, std::int32_t) { return -1; }
