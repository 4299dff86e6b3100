/*
 * Supplies default editors for programs that override none: the wizard reports that it is
 * unavailable and ends as cancelled, and the choice of a related system returns none.
 */
#include "document/SystemEditors.h"

#include "document/EditorAvailability.h"

namespace Zel::Doc {

namespace {

// Stands in for the system wizard until the program has one.
class UnavailableSystemWizard : public ISystemWizard {
public:
    bool RunModal() override
    {
        ReportEditorNotAvailable("System wizard");
        return false;
    }
    // The reference is valid only while the wizard lives.
    CItemData& Item() override { return m_item; }
    std::array<std::int32_t, 5> IdCounters() const override { return {}; }
    std::int32_t ObjectId() const override { return -1; }
    std::vector<std::unique_ptr<CItemData>>& AdditionalItems() override { return m_additional; }

private:
    CItemData m_item;
    std::vector<std::unique_ptr<CItemData>> m_additional;
};

}  // namespace

// Ignores its arguments and never returns null, so callers can run the result directly.
std::unique_ptr<ISystemWizard> ISystemEditors::CreateSystemWizard(int, const EditorContext&, int, std::int32_t)
{
    return std::make_unique<UnavailableSystemWizard>();
}

std::int32_t ISystemEditors::ChooseRelatedSystem(const std::vector<std::string>&, const std::vector<std::int32_t>&)
{
    return 0;
}

}  // namespace Zel::Doc
