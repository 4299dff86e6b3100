#pragma once
// The header lookup that a run of document passes shares.
#include "document/PassLookups.h"

class CTamsoraDoc;

// One header lookup for the passes of a document run while it lives (see
// CTamsoraDoc::PassLookup). Only for passes that add and remove no header
// entry and pass every entry whose words they change to Rekey.
class SharedHeaderLookup {
public:
    explicit SharedHeaderLookup(CTamsoraDoc& doc);
    ~SharedHeaderLookup();
    SharedHeaderLookup(const SharedHeaderLookup&) = delete;
    SharedHeaderLookup& operator=(const SharedHeaderLookup&) = delete;

private:
    CTamsoraDoc& m_doc;
    docpass::HeaderLookup m_lookup;
    docpass::HeaderLookup* m_previous;
};
