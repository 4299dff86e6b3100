#pragma once
// Small widgets and helpers of the geodetic pages and dialogs.
#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <string>

#include "foundation/text/LatLonFormat.h"

class QGridLayout;
class QWidget;

namespace Zel::GeodeticEditors {

// Object name "ctl_<id>".
QString ControlName(int id);
template <typename W>
W* Named(W* w, int id)
{
    w->setObjectName(ControlName(id));
    return w;
}

// An angle field: keeps the record it was given as long as its text is not changed.
class AngleEdit : public QLineEdit {
public:
    explicit AngleEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void setAngle(const DmsRecord& angle, bool latitude);
    // False when the text does not read as an angle.
    bool angle(DmsRecord& out) const;

private:
    DmsRecord m_value{};
    bool m_latitude = true;
    QString m_shown;
};

// A number field that keeps its value while the text is unchanged.
class NumberEdit : public QLineEdit {
public:
    explicit NumberEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void setNumber(double value, int decimals = 6);
    // False when the text is not a number.
    bool number(double& out) const;

private:
    double m_value = 0.0;
    QString m_shown;
};

// Combo helpers.
void AddEntry(QComboBox* box, const std::string& text, int data);
bool SelectData(QComboBox* box, int data);
int SelectedData(const QComboBox* box, int none = -1);

QString Q(const std::string& s);
std::string S(const QString& s);

}  // namespace Zel::GeodeticEditors
