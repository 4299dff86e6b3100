#pragma once
// The geodetic editors of the Qt program: the legacy geodetic wizard run by
// the document's geodetic launcher. The height wizard is not part of it.
#include <functional>

#include "document/GeodeticEditors.h"

namespace Zel::GeodeticEditors {

class QtGeodeticEditors : public Zel::Doc::IGeodeticEditors {
public:
    // `advancedUser` tells the program setting "Advanced User Support" when the wizard opens (off when none).
    explicit QtGeodeticEditors(std::function<bool()> advancedUser = {}) : m_advancedUser(std::move(advancedUser)) {}
    Zel::Doc::GeodeticEditorEnd RunGeodeticWizard(const EditorContext& context,
                                                  Zel::Doc::GeodeticWizardResult& result) override;

private:
    std::function<bool()> m_advancedUser;
};

}  // namespace Zel::GeodeticEditors
