/*
 * Installs one header lookup on the document for a scope; the document's pass helpers use it while
 * it is set and the header itself otherwise.
 */
#include "document/SharedHeaderLookup.h"

#include "document/TamsoraDoc.h"

SharedHeaderLookup::SharedHeaderLookup(CTamsoraDoc& doc)
    : m_doc(doc), m_lookup(doc.header), m_previous(doc.m_sharedLookup)
{
    m_doc.m_sharedLookup = &m_lookup;
}

// Restores the outer lookup, so nested scopes must end in reverse order.
SharedHeaderLookup::~SharedHeaderLookup() { m_doc.m_sharedLookup = m_previous; }

docpass::HeaderLookup& CTamsoraDoc::PassLookup(std::optional<docpass::HeaderLookup>& own)
{
    if (m_sharedLookup) {
        m_sharedLookup->ForgetTaken();
        return *m_sharedLookup;
    }
    // The caller's optional owns this lookup and must outlive the reference.
    return own.emplace(header);
}

std::vector<sHdrEntry*> CTamsoraDoc::PassEntriesOf(HeaderRecordId id) const
{
    return m_sharedLookup ? m_sharedLookup->EntriesOf(id) : header.EntriesOf(id);
}

sHdrEntry* CTamsoraDoc::PassFirstEntry(HeaderRecordId id) const
{
    return m_sharedLookup ? m_sharedLookup->FirstEntry(id) : header.FirstEntry(id);
}
