/*
 * Keeps a spin control's value as its buddy's text and derives a whole-number up-down position
 * from it. GetPos reads that text and SetBuddyValue writes it, so digits the format drops are gone
 * at the next click. The free functions do the arithmetic and the formatting; the class holds
 * limits, delta, step count and position.
 */
#include "controls/core/NumSpin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

int NumSpinRangeSteps(double rangeMin, double rangeMax, double delta)
{
    const double steps = std::fabs((rangeMax - rangeMin) / delta);
    // Negated so that NaN (equal limits with delta 0) and infinity also give 32767 and never reach
    // the cast.
    if (!(steps < 32767.0))
        return 32767;
    return static_cast<int>(steps);
}

// The limits must differ, or the last line divides by zero; callers here check that first. Adding
// 0.5 before truncation rounds: 2.5 in 0 to 10 with 6 steps gives 1.5 + 0.5, so 2.
int NumSpinPosition(double value, double rangeMin, double rangeMax, int steps)
{
    if (value < rangeMin)
        return 0;
    if (value > rangeMax)
        return steps;
    return static_cast<int>((value - rangeMin) / (rangeMax - rangeMin) * steps + 0.5);
}

double NumSpinClick(double value, int direction, double delta, double rangeMin, double rangeMax)
{
    const double next = value + direction * delta;
    // A value outside the range can walk back: 150 with maximum 100 and delta 1 steps down to 149,
    // not to 100.
    if (direction < 0)
        return next < rangeMin ? rangeMin : next;
    return next > rangeMax ? rangeMax : next;
}

namespace {

void TrimZeros(std::string& text)
{
    // Without a point the zeros are significant: "100" must not become "1".
    if (text.find('.') == std::string::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    while (!text.empty() && text.back() == '.')
        text.pop_back();
}

std::string Printf(const char* format, double value)
{
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace

std::string FormatNumSpinValue(double value, int decimals, bool trim)
{
    const std::string general = Printf("%g", value);
    if (decimals < 0)
        return general;
    const std::string precision = std::to_string(decimals);
    // "%g" picks the notation: 1234567 gives "1.23457e+06", so two decimals write "1.23e+06".
    if (general.find('e') != std::string::npos) {
        std::string text = Printf(("%." + precision + "e").c_str(), value);
        if (trim) {
            const std::size_t e = text.find('e');
            // Only the mantissa is trimmed; the exponent of "1.50e+10" ends in a zero that counts.
            std::string mantissa = text.substr(0, e);
            TrimZeros(mantissa);
            text = mantissa + text.substr(e);
        }
        return text;
    }
    std::string text = Printf(("%." + precision + "f").c_str(), value);
    if (trim)
        TrimZeros(text);
    return text;
}

void NumSpin::SetRangeAndDelta(double rangeMin, double rangeMax, double delta)
{
    m_min = rangeMin;
    m_max = rangeMax;
    m_delta = delta;
    // A zero delta is stored, but step count and position keep their earlier values.
    if (delta != 0.0)
        Derive();
}

void NumSpin::Derive()
{
    m_steps = NumSpinRangeSteps(m_min, m_max, m_delta);
    if (m_max != m_min)
        m_position = NumSpinPosition(GetPos(), m_min, m_max, m_steps);
}

double NumSpin::GetPos() const
{
    if (!buddy)
        return 0.0;
    const std::string& t = *buddy;
    std::size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0.0;
    // from_chars accepts neither leading blanks nor "+", so both are skipped by hand. It stops at
    // the first character that does not fit: "12 mm" reads as 12.
    if (t[i] == '+')
        ++i;
    double value = 0.0;
    const auto r = std::from_chars(t.data() + i, t.data() + t.size(), value);
    return r.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

void NumSpin::SetPos(double value)
{
    SetBuddyValue(value);
    // The text takes the value unclamped; only the position is held to 0 and m_steps.
    if (m_max != m_min)
        m_position = NumSpinPosition(value, m_min, m_max, m_steps);
}

void NumSpin::SetBuddyValue(double value)
{
    if (!buddy)
        return;
    *buddy = m_format.empty() ? FormatValue(value) : Printf(m_format.c_str(), value);
}

std::string NumSpin::FormatValue(double value) const { return FormatNumSpinValue(value, m_decimals, m_trim); }

void NumSpin::Click(int direction)
{
    SetBuddyValue(NumSpinClick(GetPos(), direction, m_delta, m_min, m_max));
    // The up-down control moves its own position by the click as well.
    m_position = std::clamp(m_position + (direction < 0 ? -1 : 1), 0, m_steps);
}
