#include "object-editors/NumberEdit.h"

#include <QDoubleValidator>
#include <QLocale>

namespace Zel::ObjectEditors {

NumberEdit::NumberEdit(const char* name, QWidget* parent, int decimals) : QLineEdit(parent), m_decimals(decimals)
{
    setObjectName(name);
    auto* validator = new QDoubleValidator(this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    setValidator(validator);
    setAlignment(Qt::AlignRight);
}

double NumberEdit::value() const
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text().trimmed(), &ok);
    return ok ? v : 0.0;
}

void NumberEdit::setValue(double v) { setText(QString::number(v, 'f', m_decimals)); }

}  // namespace Zel::ObjectEditors
