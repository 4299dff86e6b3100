#pragma once
// The system wizard's sheet: the working copy (SystemSheetModel), one page
// object per page of the system pages table (made when a list of pages first
// holds it, kept for the sheet's life), and the page list rebuilt from the
// system type and driver when the definition page is left with Next.
// A page that is not built yet is shown as a page that says so.
#include <QString>

#include <functional>
#include <map>

#include "controls/core/SystemWizardPages.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "system-editors/core/SystemSheetModel.h"

namespace Zel::SystemEditors {

class CSystemWizSheet;

// Makes the page of one page id for a sheet.
using SystemPageMaker = std::function<Zel::Controls::WizardPage*(CSystemWizSheet&)>;
// Registers the maker of a built page (replacing an earlier one); an empty
// maker removes it. Pages without a maker are shown as not built.
void RegisterSystemPage(Zel::Controls::SystemPage page, SystemPageMaker maker);

// A page of the table that is not built yet: it says so and stores nothing.
class NotBuiltPage : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    NotBuiltPage(Zel::Controls::SystemPage page, CSystemWizSheet& sheet);
    void activate() override;
    Zel::Controls::Leave next() override;
    bool finish() override;

private:
    CSystemWizSheet& m_sheet;
};

class CSystemWizSheet : public Zel::Controls::WizardSheet {
    Q_OBJECT
public:
    CSystemWizSheet(int mode, const EditorContext& context, int index, std::int32_t objectId,
                    QWidget* parent = nullptr);

    SystemSheetModel& model() { return m_model; }
    const SystemSheetModel& model() const { return m_model; }

    // Rebuilds the page list after the definition page from the working copy.
    void AddPagesForSystemType();
    // The bundle page's mode for system types 37 to 39 (-1 otherwise).
    int bundleMode() const { return m_bundleMode; }

protected:
    void onCancel() override;
    Zel::Controls::WizardPage* makePage(int id) override;

private:
    SystemSheetModel m_model;
    int m_bundleMode = -1;
};

}  // namespace Zel::SystemEditors
