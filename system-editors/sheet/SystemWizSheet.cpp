#include "system-editors/sheet/SystemWizSheet.h"

#include <QLabel>
#include <QVBoxLayout>

#include "document/EditModes.h"
#include "platform/Prompt.h"
#include "system-editors/definition/SystemPageAdvancedCustomSeabat.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

std::map<SystemPage, SystemPageMaker>& Makers()
{
    static std::map<SystemPage, SystemPageMaker> makers;
    return makers;
}

QString Caption(SystemPage page)
{
    const std::string caption = Zel::Controls::SystemPageCaption(page);
    return QString::fromStdString(caption.empty() ? Zel::Controls::SystemPageClassName(page) : caption);
}

}  // namespace

void RegisterSystemPage(SystemPage page, SystemPageMaker maker)
{
    if (maker)
        Makers()[page] = std::move(maker);
    else
        Makers().erase(page);
}

NotBuiltPage::NotBuiltPage(SystemPage page, CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(page), Caption(page)), m_sheet(sheet)
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString("The page \"%1\" is not built yet.").arg(caption()), this);
    text->setObjectName("notBuilt");
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
}

void NotBuiltPage::activate() { setStandardButtons(); }

Leave NotBuiltPage::next()
{
    // The definition page decides the pages that follow it.
    if (pageId() == static_cast<int>(SystemPage::Definition))
        m_sheet.AddPagesForSystemType();
    return Leave::go();
}

bool NotBuiltPage::finish()
{
    // A new system needs the pages that give it its item type.
    if (m_sheet.model().mode() == kModeNew && m_sheet.model().item.Record().type == typeUndefined) {
        Zel::ShowMessage("The system cannot be created yet: the page \"" + caption().toStdString() + "\" is not built.",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    return true;
}

CSystemWizSheet::CSystemWizSheet(int mode, const EditorContext& context, int index, std::int32_t objectId,
                                 QWidget* parent)
    : WizardSheet(Mode::Wizard, parent), m_model(mode, context, index, objectId)
{
    setObjectName("systemWizard");
    setWindowTitle("Wizard");
    setPages({static_cast<int>(SystemPage::Definition)});
    AddPagesForSystemType();
}

Zel::Controls::WizardPage* CSystemWizSheet::makePage(int id)
{
    if (id < 1 || id > Zel::Controls::kSystemPageCount)
        return nullptr;
    const auto page = static_cast<SystemPage>(id);
    if (auto it = Makers().find(page); it != Makers().end())
        if (Zel::Controls::WizardPage* made = it->second(*this))
            return made;
    return new NotBuiltPage(page, *this);
}

void CSystemWizSheet::AddPagesForSystemType()
{
    const Zel::Controls::SystemPageList list = m_model.AddPagesForSystemType();
    m_bundleMode = list.bundleMode;
    std::vector<int> ids;
    for (SystemPage p : list.pages) {
        // The driver's own settings page is left out when its catalogue cannot be read.
        if (p == SystemPage::AdvancedCustom && !SeabatSettingsPageUsable())
            continue;
        ids.push_back(static_cast<int>(p));
    }
    setPages(ids);
}

void CSystemWizSheet::onCancel() { m_model.Discard(); }

}  // namespace Zel::SystemEditors
