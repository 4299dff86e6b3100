#pragma once
// A spinner of real numbers: the value lives in the edit's text, each step adds
// or subtracts a real delta and stops at the limit it moves towards, and the
// text is written by the NumSpin rules.
#include "controls/core/NumSpin.h"

#include <QAbstractSpinBox>

class NumSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit NumSpinBox(QWidget* parent = nullptr);

    void SetRangeAndDelta(double rangeMin, double rangeMax, double delta);
    void SetDecimalPlaces(int decimals) { m_spin.SetDecimalPlaces(decimals); }
    double GetPos() const;
    void SetPos(double value);
    int position() const { return m_spin.position(); }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    void Pull() const;
    void Push();

    mutable NumSpin m_spin;
};
