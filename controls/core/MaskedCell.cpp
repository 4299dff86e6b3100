/*
 * Judges whether a grid cell's text is a value of the cell's kind and prepares the in-place editor
 * from it. PrepareMaskedCellEditor asks MaskedCellTextIsValue whether a text may be reformatted,
 * and puts the raw text back where the mask would cut a number. The checks here read the whole
 * text strictly, because the engine's cell variant reads leniently and counts any text as valid.
 * The remaining functions are stateless rules for the keys that open or end editing and for the
 * editor's width.
 */
#include "controls/core/MaskedCell.h"

#include "foundation/text/TextFormats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace {

// Code 0 is read as 1, plain text; passed on as it is, it would give the kind None, for which the
// engine takes no mask.
MaskKind KindOf(const MaskedCellSettings& cell) { return CellMaskKind(cell.valueKind == 0 ? 1 : cell.valueKind); }

// A whole number and nothing else ("+" allowed before it).
template <typename T>
bool WholeNumber(const std::string& text, T& value)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '+' ? 1 : 0;
    // from_chars takes a minus but no plus, so the plus is skipped by hand; without this test
    // "+-5" would read as -5.
    if (start == 1 && (text.size() == 1 || text[1] == '-' || text[1] == '+'))
        return false;
    const char* end = text.data() + text.size();
    T v{};
    std::from_chars_result r;
    if constexpr (std::is_integral_v<T>)
        r = std::from_chars(text.data() + start, end, v);
    else
        r = std::from_chars(text.data() + start, end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    // from_chars also reads "inf" and "nan", which are no cell values.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v))
            return false;
    value = v;
    return true;
}

// Looks at the character and not the number, since "-0" reads as zero and would pass the range
// tests.
bool Unsigned(const std::string& text) { return !text.empty() && text[0] != '-'; }

// "d;m;s H", "d;m.m H" or "d.d H" with a letter of the axis.
bool CoordinateIsValue(MaskKind kind, bool latitude, const std::string& text)
{
    const std::size_t blank = text.rfind(' ');
    // The last blank must stand directly before a single closing letter.
    if (blank == std::string::npos || blank + 2 != text.size())
        return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (latitude ? (letter != 'N' && letter != 'S') : (letter != 'E' && letter != 'W'))
        return false;
    const std::string number = TrimWhiteSpace(text.substr(0, blank));
    const double limit = latitude ? 90.0 : 180.0;
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t semi = number.find(';', from);
        // For the last part semi is npos, so the count runs past the end and substr stops at the
        // end of the text.
        parts.push_back(number.substr(from, semi - from));
        if (semi == std::string::npos)
            break;
        from = semi + 1;
    }
    for (const std::string& p : parts)
        if (!Unsigned(p))
            return false;
    double degrees = 0.0;
    if (kind == MaskKind::CoordinateDeg) {
        if (parts.size() != 1 || !WholeNumber(parts[0], degrees))
            return false;
    } else {
        int32_t whole = 0, minutes = 0;
        double fraction = 0.0;
        const std::size_t expected = kind == MaskKind::CoordinateDms ? 3 : 2;
        if (parts.size() != expected || !WholeNumber(parts[0], whole))
            return false;
        if (kind == MaskKind::CoordinateDms) {
            double seconds = 0.0;
            if (!WholeNumber(parts[1], minutes) || !WholeNumber(parts[2], seconds) || minutes >= 60 || seconds >= 60.0)
                return false;
            fraction = minutes / 60.0 + seconds / 3600.0;
        } else {
            double decimalMinutes = 0.0;
            if (!WholeNumber(parts[1], decimalMinutes) || decimalMinutes >= 60.0)
                return false;
            fraction = decimalMinutes / 60.0;
        }
        degrees = whole + fraction;
    }
    // The limit holds for the whole sum: "90;0;0 N" passes, while "90;0;1 N" comes to about
    // 90.0003 and does not.
    return degrees <= limit;
}

// Every part between the separators a whole number.
bool PartsAreNumbers(const std::string& text, char separator, std::size_t count)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = text.find(separator, from);
        // Each part but the last must be followed by a separator and the last by none, so with a
        // count of 3 both "1-2" and "1-2-3-4" fail.
        if ((i + 1 < count) == (at == std::string::npos))
            return false;
        int32_t value = 0;
        if (!WholeNumber(text.substr(from, at - from), value))
            return false;
        from = at + 1;
    }
    return true;
}

// The length of a number in the editor's format, uncut.
std::size_t FormattedLength(const MaskedEditEngine& editor, const std::string& text)
{
    const std::string& format = editor.format();
    if (editor.kind() == MaskKind::Integer) {
        int32_t value = 0;
        WholeNumber(text, value);
        // Without a buffer snprintf only returns the length the full text would have, before
        // ShowNumber cuts it to the mask.
        return static_cast<std::size_t>(std::max(0, std::snprintf(nullptr, 0, format.c_str(), value)));
    }
    double value = 0.0;
    WholeNumber(text, value);
    return static_cast<std::size_t>(std::max(0, std::snprintf(nullptr, 0, format.c_str(), value)));
}

}  // namespace

bool MaskedCellTextIsValue(const MaskedCellSettings& cell, const std::string& text)
{
    const MaskKind kind = KindOf(cell);
    const std::string t = TrimWhiteSpace(text);
    switch (kind) {
    case MaskKind::Integer: {
        int32_t v = 0;
        return WholeNumber(t, v);
    }
    case MaskKind::Float: {
        // Read as a float, so "1e39" is out of range here although it is a value of the Double
        // kind.
        float v = 0;
        return WholeNumber(t, v);
    }
    case MaskKind::Double: {
        double v = 0;
        return WholeNumber(t, v);
    }
    case MaskKind::CoordinateDms:
    case MaskKind::CoordinateDm:
    case MaskKind::CoordinateDeg: {
        const bool latitude = !cell.mask.empty() && (cell.mask.back() == 'N' || cell.mask.back() == 'S');
        return CoordinateIsValue(kind, latitude, t);
    }
    case MaskKind::Date: {
        if (!PartsAreNumbers(t, '-', 3))
            return false;
        // A day of the calendar, or the zero an empty cell starts at.
        MaskedEditEngine reader(MaskedEditEngine::Variant::Cell);
        reader.setKind(MaskKind::Date);
        reader.setWindowText(t);
        MaskedDate date;
        reader.GetDate(date);
        // DateProblem lets a zero date pass only for a blank text, so "00-00-0000" has to be
        // accepted before it is asked.
        return (date.year == 0 && date.month == 0 && date.day == 0) || DateProblem(date, t).empty();
    }
    case MaskKind::Time: {
        if (!PartsAreNumbers(t, ':', 2))
            return false;
        const std::size_t colon = t.find(':');
        MaskedTime time;
        // The results need no check, as PartsAreNumbers has already read both parts.
        WholeNumber(t.substr(0, colon), time.hours);
        WholeNumber(t.substr(colon + 1), time.minutes);
        return TimeProblem(time, t).empty();
    }
    default: return true;
    }
}

void PrepareMaskedCellEditor(MaskedEditEngine& editor, const MaskedCellSettings& cell, const std::string& text)
{
    // The mask's format depends on the kind, and the text is shown in that format, so these steps
    // cannot change places.
    editor.setKind(KindOf(cell));
    editor.SetMask(cell.mask, cell.precision);
    const std::string trimmed = TrimWhiteSpace(text);
    if (!trimmed.empty() && !MaskedCellTextIsValue(cell, text)) {
        editor.setWindowText(text);  // shown as it is, for the user to mend
        return;
    }
    editor.SetText(text);
    // With the integer mask "###" the number 1234 needs 4 characters and SetText has just cut it
    // to "123", so the raw text goes back in.
    if (!trimmed.empty() && IsNumberKind(editor.kind()) && FormattedLength(editor, trimmed) > editor.mask().size())
        editor.setWindowText(text);  // wider than the mask: never cut
}

CellEditStart CellEditStartFor(CellEditKey key)
{
    switch (key) {
    case CellEditKey::MouseClick: return CellEditStart::CaretAtStart;
    case CellEditKey::Enter:
    case CellEditKey::Backspace: return CellEditStart::CaretAtEnd;
    case CellEditKey::Left:
    case CellEditKey::Right: return CellEditStart::Unchanged;
    default: return CellEditStart::SelectAll;
    }
}

// Works with CellEditStartFor: a typed character meets a selected text, a Backspace a caret at the
// end.
bool CellEditKeyIsTyped(CellEditKey key) { return key == CellEditKey::Backspace || key == CellEditKey::Character; }

bool EndsCellEdit(CellEndKey key, bool ctrl)
{
    switch (key) {
    case CellEndKey::Escape:
    case CellEndKey::Tab:
    case CellEndKey::Enter: return true;
    case CellEndKey::PageUp:
    case CellEndKey::PageDown:
    case CellEndKey::Left:
    case CellEndKey::Right:
    case CellEndKey::Up:
    case CellEndKey::Down: return ctrl;
    default: return false;
    }
}

bool RestoresCellText(CellEndKey key) { return key == CellEndKey::Escape; }

int GrownCellEditorRight(int left, int right, int textWidthWithTwoSpaces, int gridRight)
{
    if (left + textWidthWithTwoSpaces <= right)
        return right;
    // With left 10, right 60, a text width of 80 and the grid's edge at 75 the result is 75; with
    // the grid's edge at 50 the outer max keeps 60.
    return std::max(right, std::min(left + textWidthWithTwoSpaces, gridRight));
}
