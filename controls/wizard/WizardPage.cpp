#include "controls/wizard/WizardPage.h"

#include "controls/wizard/WizardSheet.h"

namespace Zel::Controls {

WizardPage::WizardPage(int id, const QString& caption, QWidget* parent) : QWidget(parent), m_id(id), m_caption(caption)
{
}

void WizardPage::activate()
{
    setStandardButtons();
}

void WizardPage::setWizardButtons(bool back, bool next, bool finish)
{
    if (m_sheet)
        EnableWizardButtons(*m_sheet, back, next, finish);
}

void WizardPage::setStandardButtons()
{
    if (!m_sheet)
        return;
    const WizardButtons b = StandardWizardButtons(m_sheet->activeIndex(), m_sheet->pageCount());
    setWizardButtons(b.back, b.next, b.finish);
}

}  // namespace Zel::Controls
