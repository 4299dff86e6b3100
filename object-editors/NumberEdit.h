#pragma once
// A number field of the object pages. Any text may be typed (no key is
// dropped); the value is read whole by the one number rule, and a text that
// is not a number in the field's range is refused by CheckAll with the
// field's name and range. The value is shown as it was typed, with at least
// the field's decimals.
#include <QLineEdit>

#include <string>

#include "foundation/text/NumberEntry.h"

namespace Zel::ObjectEditors {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    NumberEdit(const char* name, QWidget* parent, int decimals = 3);
    // The values the field takes and the record width it is stored in (by default any value
    // a float holds).
    void setRange(double low, double high, Zel::NumberWidth width = Zel::NumberWidth::Single);
    // The value typed; the value last shown while the text is not a number the record holds.
    double value() const;
    void setValue(double v);
    // The refusal of the text, led by the field's name; empty when it is taken.
    std::string refusal() const;
    // Checks every number field of `page` that can be typed in: the first refused one gets the
    // focus and its refusal is shown through the prompt. False then.
    static bool CheckAll(QWidget* page);

private:
    Zel::NumberField field() const;
    int m_decimals;
    double m_value = 0.0;
    double m_low, m_high;
    Zel::NumberWidth m_width = Zel::NumberWidth::Single;
};

}  // namespace Zel::ObjectEditors
