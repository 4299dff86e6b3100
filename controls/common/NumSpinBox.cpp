/*
 * Wraps a NumSpin around the line edit: each operation pulls the typed text into m_spin before
 * working on it, and those that change the value push the result back.
 */
#include "controls/common/NumSpinBox.h"

#include <QLineEdit>

NumSpinBox::NumSpinBox(QWidget* parent) : QAbstractSpinBox(parent) { m_spin.buddy = std::string(); }

// Const so that GetPos can call it; m_spin is mutable for this.
void NumSpinBox::Pull() const { m_spin.buddy = lineEdit()->text().toStdString(); }

void NumSpinBox::Push() { lineEdit()->setText(QString::fromStdString(*m_spin.buddy)); }

void NumSpinBox::SetRangeAndDelta(double rangeMin, double rangeMax, double delta)
{
    Pull();
    m_spin.SetRangeAndDelta(rangeMin, rangeMax, delta);
}

double NumSpinBox::GetPos() const
{
    Pull();
    return m_spin.GetPos();
}

void NumSpinBox::SetPos(double value)
{
    Pull();
    m_spin.SetPos(value);
    Push();
}

void NumSpinBox::stepBy(int steps)
{
    Pull();
    for (int i = 0; i < std::abs(steps); ++i)
        m_spin.Click(steps < 0 ? -1 : 1);
    Push();
}
