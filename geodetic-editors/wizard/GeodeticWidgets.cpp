#include "geodetic-editors/wizard/GeodeticWidgets.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "controls/common/FieldName.h"
#include "controls/core/MaskedEdit.h"
#include "foundation/text/NumberEntry.h"
#include "platform/Prompt.h"

namespace Zel::GeodeticEditors {

namespace {

using Zel::NumberEntry;
using Zel::NumberField;
using Zel::NumberRangeMessage;
using Zel::ReadNumberEntry;

// The decimals a number is written with: those after the point, less the exponent.
int TypedDecimals(const std::string& text)
{
    const std::size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const std::size_t dot = mantissa.find('.');
    int decimals = 0;
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < mantissa.size() && std::isdigit(static_cast<unsigned char>(mantissa[i])); ++i)
            ++decimals;
    // Trailing zeros say nothing more.
    for (std::size_t i = mantissa.find_last_not_of(" \t"); decimals > 0 && i != std::string::npos && mantissa[i] == '0';
         --i)
        --decimals;
    if (e != std::string::npos)
        decimals -= std::atoi(text.c_str() + e + 1);
    return decimals;
}

}  // namespace

QWidget* FieldControl(QWidget* parent, int field)
{
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (w->property("field").toInt() == field)
            return w;
    return nullptr;
}

GeodeticPicture::GeodeticPicture(QWidget* parent) : Controls::WizardPicture(parent)
{
    setObjectName("picture");
    setFixedSize(96, 96);
    setBitmap("Geodetic.bmp", true);
}

void GeodeticPicture::paintEvent(QPaintEvent* event)
{
    if (hasImage()) {
        Controls::WizardPicture::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.fillRect(rect(), QColor(0xf4, 0xf1, 0xe8));
    // The projection grid behind the globe.
    p.setPen(QPen(QColor(0xb0, 0xb8, 0xc0), 1));
    for (int k = 1; k < 6; ++k) {
        const double x = area.left() + area.width() * k / 6.0, y = area.top() + area.height() * k / 6.0;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // The ellipsoid with its parallels and meridians.
    const QRectF globe =
        area.adjusted(area.width() * 0.12, area.height() * 0.16, -area.width() * 0.12, -area.height() * 0.16);
    p.setBrush(QColor(0x9c, 0xc3, 0xe6));
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1.5));
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 0.8));
    const QPointF c = globe.center();
    for (double f : {0.35, 0.7}) {
        const double w = globe.width() * f / 2.0;
        p.drawEllipse(QRectF(c.x() - w, globe.top(), 2 * w, globe.height()));
    }
    p.drawLine(QPointF(c.x(), globe.top()), QPointF(c.x(), globe.bottom()));
    for (double f : {-0.6, -0.3, 0.0, 0.3, 0.6}) {
        const double y = c.y() + f * globe.height() / 2.0;
        const double half = globe.width() / 2.0 * std::sqrt(1.0 - f * f);
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
    }
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

void AngleEdit::setAngle(const DmsRecord& angle, bool latitude, int format)
{
    m_value = angle;
    m_latitude = latitude;
    m_shown = Q(FormatDmsText(angle, format, latitude, m_long));
    setText(m_shown);
}

bool AngleEdit::angle(DmsRecord& out) const
{
    if (text() == m_shown) {
        out = m_value;
        return true;
    }
    return problem({}).empty() && ParseDmsText(S(text().trimmed()), out, m_latitude);
}

std::string AngleEdit::problem(const std::string& name) const
{
    if (text() == m_shown)
        return {};
    const std::string t = S(text().trimmed());
    const std::string lead = name.empty() ? (m_latitude ? "Latitude" : "Longitude") : name;
    const std::string layout =
        std::string(" is not an angle: give degrees;minutes;seconds and ") + (m_latitude ? "N or S" : "E or W");
    if (t.find(',') != std::string::npos)
        return lead + ": " + t + layout + ", with \".\" as the decimal separator.";
    // "Latitude 45;61;00 N: minutes must be below 60." with the field's own name.
    std::string problem = CoordinateTextProblem(t, m_latitude);
    if (!problem.empty()) {
        const std::string generic = m_latitude ? "Latitude " : "Longitude ";
        if (problem.rfind(generic, 0) == 0)
            problem = lead + ": " + problem.substr(generic.size());
        return problem;
    }
    DmsRecord read;
    if (!ParseDmsText(t, read, m_latitude))
        return lead + ": " + t + layout + (m_latitude ? " (90 S to 90 N)." : " (180 W to 180 E).");
    return {};
}

void NumberEdit::setMask(int integerPlaces, int decimals)
{
    m_decimals = decimals;
    m_integerPlaces = integerPlaces;
}

void NumberEdit::setNumber(double value, int decimals)
{
    m_value = value;
    m_shown = QString::number(value, 'f', decimals < 0 ? m_decimals : decimals);
    setText(m_shown);
}

std::string NumberEdit::problem(const std::string& name) const
{
    if (text() == m_shown)
        return {};
    NumberField field{name};
    if (m_integerPlaces > 0) {
        // The largest value the mask shows: all nines.
        field.high = std::pow(10.0, m_integerPlaces) - std::pow(10.0, -std::max(m_decimals, 0));
        field.low = -field.high;
    }
    const NumberEntry e = ReadNumberEntry(S(text()), field);
    if (!e)
        return e.refusal;
    if (m_integerPlaces > 0 && TypedDecimals(S(text())) > std::max(m_decimals, 0)) {
        std::string refusal = NumberRangeMessage(field);
        refusal.pop_back();
        return refusal + ", with at most " + std::to_string(std::max(m_decimals, 0)) + " decimals.";
    }
    return {};
}

bool NumberEdit::number(double& out) const
{
    if (text() == m_shown) {
        out = m_value;
        return true;
    }
    if (!problem({}).empty())
        return false;
    const NumberEntry e = ReadNumberEntry(S(text()), NumberField{});
    if (!e)
        return false;
    out = *e.value;
    return true;
}

bool CheckTypedFields(QWidget* page)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (!edit->isEnabled() || !edit->isVisibleTo(page) || edit->isReadOnly())
            continue;
        std::string problem;
        const std::string name = Controls::FieldNameOf(edit);
        if (auto* number = dynamic_cast<NumberEdit*>(edit))
            problem = number->problem(name);
        else if (auto* angle = dynamic_cast<AngleEdit*>(edit))
            problem = angle->problem(name);
        if (problem.empty())
            continue;
        edit->setFocus();
        edit->selectAll();
        ShowMessage(problem, "Tamsora", MB_OK | MB_ICONWARNING);
        return false;
    }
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
