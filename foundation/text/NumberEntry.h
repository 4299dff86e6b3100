#pragma once
// The one rule by which a typed or read number is taken: the whole text is
// the number, or the value is refused with the field's name and range.
//
// - Blanks around the number are ignored; a leading "+" or "-" is allowed.
// - "." is the only decimal separator: a comma ("1,5", "700000,5") is
//   refused, never read as a decimal point nor as a thousands separator.
// - A real may carry an exponent ("1e3", "2.5E-4"); a whole number is digits
//   only.
// - A value outside the field's range, one that is not finite, and one that
//   its record cannot hold (beyond float32 or int32) is refused; a
//   single-precision field is checked on the value it will store.
//
// The refusal reads "<name>: please enter a number between <low> and
// <high>." (with the separator named when a comma was typed); a field
// without limits of its own is limited by what its record holds.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Zel {

// What a field's record holds.
enum class NumberWidth { Double, Single, Int32 };

struct NumberField {
    std::string name;  // as the field's label gives it; empty: the refusal names none
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    NumberWidth width = NumberWidth::Double;
};

struct NumberEntry {
    std::optional<double> value;  // as the record will hold it; empty when refused
    std::string refusal;          // the message; empty when taken
    explicit operator bool() const { return value.has_value(); }
};

// The number in `text` by the rule above.
NumberEntry ReadNumberEntry(std::string_view text, const NumberField& field);

// The field's range as a refusal gives it: "please enter a number between 0
// and 9999." (an integer field: "an integer"), with the field's name in front.
std::string NumberRangeMessage(const NumberField& field, bool commaTyped = false);

// A value as its field shows it: the shortest decimal text that reads back as
// the same value at the field's precision (a float32 field's 1.1 shows "1.1",
// not "1.100000023842"), in fixed notation, with at least `minimumDecimals`
// decimals and at most `maximumDecimals` (rounded there; -1: no limit).
std::string ShortestNumberText(double value, NumberWidth width, int minimumDecimals = 0, int maximumDecimals = -1);

// The double a float32 record's value was typed as: the shortest decimal that
// reads back as the float (1.1f gives 1.1, not 1.100000023841858), for a
// printer that shows more digits than a float carries.
double SingleAsTyped(float value);

}  // namespace Zel
