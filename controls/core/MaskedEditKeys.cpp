// The typing of a masked edit: keys, characters and separators, and leaving the field.
#include "controls/core/MaskedEdit.h"
#include "foundation/text/TextFormats.h"

#include <algorithm>
#include <cctype>

bool MaskedEditEngine::SkipsSeparators() const { return m_kind != MaskKind::Float && m_kind != MaskKind::Double; }

bool MaskedEditEngine::IsMoveSeparator(char m) const
{
    const char* separators = m_variant == Variant::Edit ? " ,-./:;" : " ,-.:;";
    return m != 0 && std::char_traits<char>::find(separators, std::char_traits<char>::length(separators), m);
}

bool MaskedEditEngine::Fits(char c, char m) const
{
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '-' || c == '+';
    switch (m) {
    case '#':
    case '0':
    case 's':
    case 'd':
    case 'm': return digit || sign;
    case '+': return sign;
    case '-':
        if (m_variant == Variant::Cell)
            return sign;
        return false;
    case '?':
    case 'E':
    case 'N':
    case 'S':
    case 'W':
        return m_latitude ? (c == 'N' || c == 'S' || c == 'n' || c == 's')
                          : (c == 'E' || c == 'W' || c == 'e' || c == 'w');
    default: return !IsMoveSeparator(m);
    }
}

void MaskedEditEngine::AlignMask()
{
    if (m_variant == Variant::Edit && m_text.size() < m_mask.size())
        m_mask.resize(m_text.size());
}

MaskedEditEngine::KeyOutcome MaskedEditEngine::KeyDown(Key key, int start, int end)
{
    if (plain())
        return {true, start, end};
    if (m_variant == Variant::Cell) {
        if (m_text.empty())
            return {false, start, end};
        const int last = static_cast<int>(m_text.size()) - 1;
        start = std::min(start, last);
        end = std::min(end, last);
    }
    AlignMask();
    start = std::max(0, start);
    const bool skip = SkipsSeparators();
    const int maskSize = static_cast<int>(m_mask.size());
    if (key == Key::Delete) {
        if (skip)
            while (start < maskSize && IsMoveSeparator(m_mask[start]))
                ++start;
        if (start < static_cast<int>(m_text.size())) {
            const int stop = std::min<int>(end > start ? end : start + 1, static_cast<int>(m_text.size()));
            std::string t = m_text;
            t.erase(start, stop - start);
            SetText(t);
        }
        while (start < static_cast<int>(m_text.size()) && m_text[start] == ' ')
            ++start;
        start = std::min<int>(start, static_cast<int>(m_text.size()));
        return {false, start, start};
    }
    if (key == Key::Left)
        start = std::max(0, start - 1);
    start = std::min(start, std::max(0, maskSize - 1));
    if (skip && start < maskSize && IsMoveSeparator(m_mask[start])) {
        if (start < static_cast<int>(m_text.size()))
            m_text[start] = m_mask[start];
        ++start;
    }
    start = std::min<int>(start, static_cast<int>(m_text.size()));
    return {true, start, std::max(end, start)};
}

MaskedEditEngine::CharOutcome MaskedEditEngine::Char(char c, int start, int end)
{
    if (plain())
        return {true, start + 1};
    if (m_variant == Variant::Cell) {
        if (m_text.empty())
            return {false, start};
        const int last = static_cast<int>(m_text.size()) - 1;
        start = std::min(start, last);
        end = std::min(end, last);
    }
    start = std::max(0, start);
    const bool skip = SkipsSeparators();
    if (c == 'n')
        c = 'N';
    if (c == '\b') {
        AlignMask();
        int p = std::max(0, start - 1);
        if (skip)
            while (p > 0 && p < static_cast<int>(m_mask.size()) && IsMoveSeparator(m_mask[p]))
                --p;
        std::string t = m_text;
        if (p < static_cast<int>(t.size()))
            t[p] = '0';
        SetText(t);
        return {true, std::min<int>(p, static_cast<int>(m_text.size()))};
    }
    if (c == ' ') {
        AlignMask();
        int p = start;
        if (skip)
            while (p < static_cast<int>(m_mask.size()) && IsMoveSeparator(m_mask[p]))
                ++p;
        std::string t = m_text;
        if (p < static_cast<int>(t.size()))
            t[p] = '0';
        SetText(t);
        const int last = std::max(0, static_cast<int>(m_text.size()) - 1);
        return {true, std::min(p + 1, last)};
    }
    if (c == '.' && m_variant == Variant::Edit && !IsNumberKind(m_kind)) {
        // In a coordinate the point ends the whole seconds or minutes like a separator.
        CharOutcome outcome;
        return TypeSeparator(c, start, outcome) ? outcome : CharOutcome{false, start};
    }
    if (c == '.') {
        AlignMask();
        std::string t = m_text;
        start = std::min<int>(start, static_cast<int>(t.size()));
        if (m_variant == Variant::Cell)
            t.insert(static_cast<std::size_t>(start), 1, '.');
        std::string after = t.substr(start);
        after.erase(std::remove(after.begin(), after.end(), ' '), after.end());
        t = t.substr(0, start) + after;
        const bool hadMinus = m_text.find('-') != std::string::npos;
        SetText(t);
        const std::size_t point = m_text.find('.');
        const int q = point == std::string::npos ? 0 : static_cast<int>(point) + 1;
        if (hadMinus && m_text.find('-') == std::string::npos && q > 2)
            m_text[q - 3] = '-';
        Validate();
        return {true, q > 0 ? q : start};
    }
    if (c == ';' && m_variant == Variant::Cell) {
        if (m_kind != MaskKind::CoordinateDms && m_kind != MaskKind::CoordinateDm)
            return {false, start};
        std::size_t pos = m_text.find(';', static_cast<std::size_t>(start));
        if (pos == std::string::npos)
            pos = m_text.find(';');
        if (pos == std::string::npos)
            return {false, start};
        return {true, static_cast<int>(pos) + 1};
    }
    if (m_variant == Variant::Edit && IsMoveSeparator(c)) {
        CharOutcome outcome;
        if (TypeSeparator(c, start, outcome))
            return outcome;
    }
    // Plain characters.
    if (m_variant == Variant::Edit && !IsNumberKind(m_kind) && end > start) {
        // Typing over a selection of a coordinate, date or time clears its
        // digits (separators and the hemisphere letter stay). A selection that
        // starts after the blanks of its part (a double-clicked " 1") takes
        // them too: what is typed starts the part.
        AlignMask();
        while (start > 0 && start - 1 < static_cast<int>(std::min(m_mask.size(), m_text.size())) &&
               !IsMoveSeparator(m_mask[start - 1]) && m_text[start - 1] == ' ')
            --start;
        for (int i = start; i < end && i < static_cast<int>(m_text.size()) && i < static_cast<int>(m_mask.size()); ++i)
            if (!IsMoveSeparator(m_mask[i]) && std::isdigit(static_cast<unsigned char>(m_text[i])))
                m_text[i] = ' ';
    }
    if (IsNumberKind(m_kind)) {
        AlignMask();
        if (end > start) {
            for (int i = start; i < end && i < static_cast<int>(m_text.size()); ++i) {
                m_text[i] = ' ';
                if (i < static_cast<int>(m_mask.size()))
                    m_mask[i] = '#';
            }
        }
    }
    if (start >= static_cast<int>(m_mask.size()))
        return {false, start};
    if (skip && !Fits(c, m_mask[start]))
        return {false, start};
    if (start < static_cast<int>(m_text.size()))
        m_text[start] = c;
    else
        m_text.push_back(c);
    return {true, start + 1};
}

// A separator typed into a part ends that part: what was typed of it is
// moved to its right ("3;" in "###;" gives "003;") and the caret goes past
// the separator. Typed right after the caret skipped that separator, it only
// confirms it. False when the mask holds no such separator ahead.
bool MaskedEditEngine::TypeSeparator(char c, int start, CharOutcome& outcome)
{
    AlignMask();
    const int size = static_cast<int>(std::min(m_mask.size(), m_text.size()));
    if (start > 0 && start <= size && m_mask[start - 1] == c) {
        outcome = {true, start};
        ClearPartAt(start);
        return true;
    }
    int end = start;
    while (end < size && !IsMoveSeparator(m_mask[end]))
        ++end;
    if (end >= size || m_mask[end] != c)
        return false;
    int begin = start;
    while (begin > 0 && !IsMoveSeparator(m_mask[begin - 1]))
        --begin;
    std::string typed = m_text.substr(begin, start - begin);
    typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
    if (!typed.empty()) {
        const bool sign = typed[0] == '-' || typed[0] == '+';
        const std::string part =
            std::string(static_cast<std::size_t>(end - begin) - typed.size(), sign ? ' ' : '0') + typed;
        std::string t = m_text;
        t.replace(begin, end - begin, part);
        t[end] = c;
        // Shown in canonical form, unless a minus sign would become the other hemisphere's letter.
        if (t.find('-') == std::string::npos) {
            SetText(t);
        } else {
            m_text = t;
            Validate();
        }
    }
    outcome = {true, std::min<int>(end + 1, static_cast<int>(m_text.size()))};
    ClearPartAt(outcome.caret);
    return true;
}

// The part a typed separator leads into is typed afresh: its digits are
// cleared, so that "7" typed there is 07 when the part ends, never 77 or 17.
void MaskedEditEngine::ClearPartAt(int begin)
{
    const int size = static_cast<int>(std::min(m_mask.size(), m_text.size()));
    for (int i = std::max(0, begin); i < size && !IsMoveSeparator(m_mask[i]); ++i)
        if (std::isdigit(static_cast<unsigned char>(m_text[i])))
            m_text[i] = ' ';
}

bool MaskedEditEngine::Leave()
{
    const bool parts = m_kind == MaskKind::Coordinate || m_kind == MaskKind::Date || m_kind == MaskKind::Time;
    if (m_variant == Variant::Edit && parts) {
        // A part typed only in part (over a selection) is what was typed:
        // whole numbers move right ("5 " is 05), decimals take zeros ("5  " is
        // 500). A value that reads is then shown in canonical form, a minus
        // sign kept as typed.
        AlignMask();
        const int size = static_cast<int>(std::min(m_mask.size(), m_text.size()));
        for (int begin = 0; begin < size;) {
            int end = begin;
            while (end < size && !IsMoveSeparator(m_mask[end]))
                ++end;
            std::string part = m_text.substr(begin, end - begin);
            const std::size_t typed = part.find_last_not_of(' ');
            const bool open = typed != std::string::npos && typed + 1 < part.size() && part[0] != ' ' &&
                              part.find(' ') > typed && std::isdigit(static_cast<unsigned char>(part[typed]));
            if (open) {
                const std::string digits = part.substr(0, typed + 1);
                const std::string fill(part.size() - digits.size(), '0');
                part = begin > 0 && m_mask[begin - 1] == '.' ? digits + fill : fill + digits;
                if (digits[0] == '-' || digits[0] == '+')
                    part = std::string(fill.size(), ' ') + digits;
                m_text.replace(begin, end - begin, part);
            }
            begin = end + 1;
        }
        if (m_text.find('-') == std::string::npos && IsValidText(m_text))
            SetText(m_text);
    }
    if (IsNumberKind(m_kind)) {
        const std::size_t minus = m_text.find('-');
        if (minus != std::string::npos && m_text.find_first_not_of(' ') == minus) {
            const std::string moved = "-" + TrimWhiteSpace(m_text.substr(minus + 1));
            if (IsValidText(moved))
                SetText(moved);
        }
    }
    return Validate();
}
