#pragma once
// The geodetic editors of the Qt program: the legacy geodetic wizard run by
// the document's geodetic launcher. The height wizard is not part of it.
#include "document/GeodeticEditors.h"

namespace Zel::GeodeticEditors {

class QtGeodeticEditors : public Zel::Doc::IGeodeticEditors {
public:
    // `advancedUser`: the program setting "Advanced User Support".
    explicit QtGeodeticEditors(bool advancedUser = false) : m_advancedUser(advancedUser) {}
    Zel::Doc::GeodeticEditorEnd RunGeodeticWizard(CTamsoraDoc& doc, Zel::Doc::GeodeticWizardResult& result) override;

private:
    bool m_advancedUser;
};

}  // namespace Zel::GeodeticEditors
