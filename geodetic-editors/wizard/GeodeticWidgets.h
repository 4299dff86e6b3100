#pragma once
// Small widgets and helpers of the geodetic pages and dialogs.
#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <string>

#include "controls/wizard/WizardPicture.h"
#include "foundation/text/LatLonFormat.h"

class QGridLayout;
class QWidget;

namespace Zel::GeodeticEditors {

// Gives the widget its object name; `field`, when not 0, is the field id by
// which the dialog rules report the value (see FieldControl).
template <typename W>
W* Named(W* w, const QString& name, int field = 0)
{
    w->setObjectName(name);
    if (field != 0)
        w->setProperty("field", field);
    return w;
}
// The child of `parent` named with that field id, or null.
QWidget* FieldControl(QWidget* parent, int field);

// An angle field: keeps the record it was given as long as its text is not changed.
class AngleEdit : public QLineEdit {
public:
    explicit AngleEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void setAngle(const DmsRecord& angle, bool latitude, int format = 0);
    // The long form shows the seconds with more decimals.
    void setLong(bool on) { m_long = on; }
    // False when the text does not read as an angle.
    bool angle(DmsRecord& out) const;
    // Why the text is not an angle of the field, led by `name`; empty when it is one. Minutes
    // and seconds of 60 or more are refused (never carried into the next unit), and so is a
    // comma ("." is the decimal separator).
    std::string problem(const std::string& name) const;

private:
    DmsRecord m_value{};
    bool m_latitude = true;
    bool m_long = false;
    QString m_shown;
};

// A number field that keeps its value while the text is unchanged. Every key
// is kept as typed; the text is read whole by the number rule.
class NumberEdit : public QLineEdit {
public:
    explicit NumberEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    // Shown with the mask's decimals unless given.
    void setNumber(double value, int decimals = -1);
    // Takes at most `integerPlaces` digits before and `decimals` after the point: a value
    // beyond them is refused, never cut or rounded.
    void setMask(int integerPlaces, int decimals);
    // False when the text is not a number the field takes.
    bool number(double& out) const;
    // Why the text is not such a number, led by `name`; empty when it is one.
    std::string problem(const std::string& name) const;

private:
    double m_value = 0.0;
    int m_decimals = 6;
    int m_integerPlaces = -1;  // none: any number
    QString m_shown;
};

// The first number or angle field of `page` that can be typed in and whose text is refused:
// focused, its refusal (named after its label) shown through the prompt. False then.
bool CheckTypedFields(QWidget* page);

// The picture of the geodetic pages (control 1392): "Geodetic.bmp" from the
// bitmap folder, or, without it, a drawn globe with its graticule over a grid.
class GeodeticPicture : public Controls::WizardPicture {
public:
    explicit GeodeticPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Combo helpers.
void AddEntry(QComboBox* box, const std::string& text, int data);
bool SelectData(QComboBox* box, int data);
int SelectedData(const QComboBox* box, int none = -1);

QString Q(const std::string& s);
std::string S(const QString& s);

}  // namespace Zel::GeodeticEditors
