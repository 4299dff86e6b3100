#pragma once
// The rules of the numeric spin control: a real value kept as the text of its
// buddy edit, stepped by a real delta within a real range, written with a
// chosen number of decimals. Numbers are read and written with ".".
#include <optional>
#include <string>

// |(max - min) / delta|, truncated, at most 32767.
int NumSpinRangeSteps(double rangeMin, double rangeMax, double delta);
// The up-down position of a value: 0 below the range, steps above it,
// otherwise the proportional place rounded.
int NumSpinPosition(double value, double rangeMin, double rangeMax, int steps);
// One click: value + direction x delta, clamped only at the limit it moves towards.
double NumSpinClick(double value, int direction, double delta, double rangeMin, double rangeMax);
// "%g" for decimals -1; else fixed (or exponential when "%g" is) with that many
// decimals, trailing zeros and a trailing point removed when trim is set.
std::string FormatNumSpinValue(double value, int decimals, bool trim);

class NumSpin {
public:
    // The buddy's text; nullopt when the control has no buddy.
    std::optional<std::string> buddy;

    double rangeMin() const { return m_min; }
    double rangeMax() const { return m_max; }
    double delta() const { return m_delta; }
    int rangeSteps() const { return m_steps; }
    int position() const { return m_position; }

    void SetRangeAndDelta(double rangeMin, double rangeMax, double delta);
    void SetDecimalPlaces(int decimals) { m_decimals = decimals; }
    // The buddy's text read as a number; 0 without a buddy.
    double GetPos() const;
    void SetPos(double value);
    void SetBuddyValue(double value);
    std::string FormatValue(double value) const;
    // A click up (direction > 0) or down.
    void Click(int direction);

private:
    void Derive();

    double m_min = 0.0;
    double m_max = 100.0;
    double m_delta = 1.0;
    int m_steps = 100;
    int m_position = 0;
    int m_decimals = -1;
    std::string m_format;
    bool m_trim = true;
};
