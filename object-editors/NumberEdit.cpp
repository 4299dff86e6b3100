/*
 * Reads a field's number from its text when asked, not while the user types. value accepts a
 * number outside the set range, while refusal and CheckAll apply that range. setValue also stores
 * the fallback that value returns for unreadable text.
 */
#include "object-editors/NumberEdit.h"

#include <cmath>

#include "controls/common/FieldName.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

NumberEdit::NumberEdit(const char* name, QWidget* parent, int decimals)
    : QLineEdit(parent), m_decimals(decimals), m_low(-HUGE_VAL), m_high(HUGE_VAL)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight);
}

void NumberEdit::setRange(double low, double high, Zel::NumberWidth width)
{
    m_low = low;
    m_high = high;
    m_width = width;
}

Zel::NumberField NumberEdit::field() const
{
    return Zel::NumberField{Zel::Controls::FieldNameOf(this), m_low, m_high, m_width};
}

double NumberEdit::value() const
{
    const Zel::NumberEntry e = Zel::ReadNumberEntry(text().toStdString(), {{}, -HUGE_VAL, HUGE_VAL, m_width});
    return e ? *e.value : m_value;
}

void NumberEdit::setValue(double v)
{
    m_value = v;
    setText(QString::fromStdString(Zel::ShortestNumberText(v, m_width, m_decimals)));
}

std::string NumberEdit::refusal() const { return Zel::ReadNumberEntry(text().toStdString(), field()).refusal; }

bool NumberEdit::CheckAll(QWidget* page)
{
    for (NumberEdit* e : page->findChildren<NumberEdit*>()) {
        // Fields the user cannot correct are passed over. Visibility is judged relative to `page`,
        // so fields still count while the page itself is not on screen.
        if (!e->isEnabled() || !e->isVisibleTo(page) || e->isReadOnly())
            continue;
        const std::string message = e->refusal();
        if (message.empty())
            continue;
        e->setFocus();
        e->selectAll();
        Zel::ShowMessage(message, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    return true;
}

}  // namespace Zel::ObjectEditors
