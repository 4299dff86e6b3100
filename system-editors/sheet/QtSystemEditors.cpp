#include "system-editors/sheet/QtSystemEditors.h"

#include <QApplication>

#include "platform/Prompt.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

namespace {

// The sheet as the launcher sees it.
class SheetWizard : public Zel::Doc::ISystemWizard {
public:
    SheetWizard(int mode, const EditorContext& context, int index, std::int32_t objectId)
        : m_sheet(mode, context, index, objectId, QApplication::activeWindow())
    {
    }
    bool RunModal() override
    {
        if (!m_sheet.model().HasCounters()) {
            // Without the counters new ids could repeat ones in use.
            Zel::ShowMessage("The template has no identifier counters: its systems cannot be edited.", "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONERROR);
            m_sheet.model().Discard();
            return false;
        }
        return m_sheet.exec() == QDialog::Accepted && m_sheet.finished();
    }
    CItemData& Item() override { return m_sheet.model().item; }
    std::array<std::int32_t, 5> IdCounters() const override { return m_sheet.model().counters.words; }
    std::int32_t ObjectId() const override { return m_sheet.model().objectSelection; }
    std::vector<std::unique_ptr<CItemData>>& AdditionalItems() override { return m_sheet.model().items; }

private:
    CSystemWizSheet m_sheet;
};

}  // namespace

std::unique_ptr<Zel::Doc::ISystemWizard> QtSystemEditors::CreateSystemWizard(int mode, const EditorContext& context,
                                                                             int index, std::int32_t objectId)
{
    if (mode != 1 && mode != 3)
        return nullptr;
    RegisterBuiltSystemPages();
    return std::make_unique<SheetWizard>(mode, context, index, objectId);
}

}  // namespace Zel::SystemEditors
