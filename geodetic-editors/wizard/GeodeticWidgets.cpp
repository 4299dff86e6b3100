#include "geodetic-editors/wizard/GeodeticWidgets.h"

#include <cmath>

namespace Zel::GeodeticEditors {

QString ControlName(int id) { return QStringLiteral("ctl_%1").arg(id); }

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

void AngleEdit::setAngle(const DmsRecord& angle, bool latitude)
{
    m_value = angle;
    m_latitude = latitude;
    m_shown = Q(FormatDmsText(angle, 0, latitude, false));
    setText(m_shown);
}

bool AngleEdit::angle(DmsRecord& out) const
{
    if (text() == m_shown) {
        out = m_value;
        return true;
    }
    return ParseDmsText(S(text().trimmed()), out, m_latitude);
}

void NumberEdit::setNumber(double value, int decimals)
{
    m_value = value;
    m_shown = QString::number(value, 'f', decimals);
    setText(m_shown);
}

bool NumberEdit::number(double& out) const
{
    if (text() == m_shown) {
        out = m_value;
        return true;
    }
    bool ok = false;
    const double v = text().trimmed().replace(',', '.').toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

void AddEntry(QComboBox* box, const std::string& text, int data) { box->addItem(Q(text), data); }

bool SelectData(QComboBox* box, int data)
{
    const int i = box->findData(data);
    if (i < 0)
        return false;
    box->setCurrentIndex(i);
    return true;
}

int SelectedData(const QComboBox* box, int none)
{
    const int i = box->currentIndex();
    return i < 0 ? none : box->itemData(i).toInt();
}

}  // namespace Zel::GeodeticEditors
