#include "controls/wizard/WizardPage.h"

namespace Zel::Controls {

WizardPage::WizardPage(int id, const QString& caption, QWidget* parent) : QWidget(parent), m_id(id), m_caption(caption)
{
}

void WizardPage::activate() { setStandardButtons(); }

void WizardPage::setWizardButtons(bool back, bool next, bool finish)
{
    if (m_host)
        m_host->setButtons(back, next, finish);
}

void WizardPage::setStandardButtons()
{
    if (!m_host)
        return;
    const WizardButtons b = StandardWizardButtons(m_host->activeIndex(), m_host->pageCount());
    setWizardButtons(b.back, b.next, b.finish);
}

}  // namespace Zel::Controls
