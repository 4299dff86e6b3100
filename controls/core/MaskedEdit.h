#pragma once
// The rules of the masked edits: a fixed-width text typed in overwrite mode
// over a mask of one character per position. The engine holds the text the
// edit shows; the Qt edit hands it keys and shows what comes back.
//
// Two variants share the key handling:
// - Edit: the dialog edit. Numbers, coordinates in the latitude/longitude
//   formats 0-14, dates "yyyy-mm-dd" and times "hh:mm"; it knows whether its
//   text is valid and its data exchange refuses an invalid text.
// - Cell: the grid cell's editor. Numbers, plain text, three coordinate
//   layouts, dates "dd-mm-yyyy" and times; its readers take what they can.
#include "foundation/text/LatLonFormat.h"

#include <cstdint>
#include <string>

enum class MaskKind {
    None,
    Text,  // cell only
    Integer,
    Float,
    Double,
    Coordinate,     // edit: in its coordinate format code
    CoordinateDms,  // cell: degrees, minutes and seconds
    CoordinateDm,   // cell: degrees and decimal minutes
    CoordinateDeg,  // cell: decimal degrees
    Date,
    Time,
};

// Integer, Float and Double masks.
bool IsNumberKind(MaskKind kind);

// The cell's value kinds by their stored codes: 0 none, 1 text, 2 integer,
// 3 float, 4 double, 5 and 6 degrees-minutes-seconds, 7 degrees and decimal
// minutes, 8 decimal degrees, 9 date, 10 time; other codes give None.
MaskKind CellMaskKind(int32_t code);

struct MaskedDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

struct MaskedTime {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;       // not used by the edits
    int32_t milliseconds = 0;  // not used by the edits
};

// "Invalid value %s. Please check" with the text.
std::string MaskedInvalidValueMessage(const std::string& text);
// Shows that message through the prompt (a warning with OK).
void WarnInvalidMaskedValue(const std::string& text);
// The problem of a latitude (longitude) text of the form "[-]d[;m[;s]] [H]"
// beyond its syntax, named by its field: a minus sign with a hemisphere
// letter, minutes or seconds of 60 or more; empty when none.
std::string CoordinateTextProblem(const std::string& text, bool latitude);
// Whether a date text holds nothing but the mask's blanks and separators (no date).
bool IsBlankDate(const std::string& text);
// The problem of a date or a time, named by its field; empty when none.
std::string DateProblem(const MaskedDate& date, const std::string& text);
std::string TimeProblem(const MaskedTime& time, const std::string& text);

class MaskedEditEngine {
public:
    enum class Variant { Edit, Cell };
    explicit MaskedEditEngine(Variant variant = Variant::Edit) : m_variant(variant) {}

    Variant variant() const { return m_variant; }
    const std::string& text() const { return m_text; }
    const std::string& mask() const { return m_mask; }
    const std::string& format() const { return m_format; }
    MaskKind kind() const { return m_kind; }
    bool latitude() const { return m_latitude; }
    bool precision() const { return m_precision; }
    int32_t coordinateFormat() const { return m_coordinateFormat; }
    bool invalid() const { return m_invalid; }

    // The text as the edit holds it (the user's typing, before any rule ran).
    void setWindowText(const std::string& text) { m_text = text; }
    // The cell's editor takes the cell's kind before its mask.
    void setKind(MaskKind kind) { m_kind = kind; }
    // A plain edit: every key is the edit's own (no mask to follow).
    bool plain() const;

    // Mask and format by the value kind (None: nothing happens).
    // Edit: coordinates take format code 0; dates and times ignore the text.
    void SetMask(const std::string& mask, bool precision);
    void SetMaskWithFormat(const std::string& mask, int32_t coordinateFormat, bool precision);

    // Value setters: set the kind, show the value, validate.
    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetCoordinate(const DmsRecord& record);
    void SetDate(int32_t year, int32_t month, int32_t day);
    void SetTime(int32_t hours, int32_t minutes);

    // Readers of the text. Edit: false for a text that is not a value of the
    // kind (an empty date or time reads as zeros and succeeds). Cell: reads
    // what it can and always succeeds.
    bool GetCoordinate(DmsRecord& record) const;
    bool GetDate(MaskedDate& date) const;
    bool GetTime(MaskedTime& time) const;
    // Whole-text conversions of the trimmed text; false when it is not one.
    bool ReadInt(int32_t& value) const;
    bool ReadDouble(double& value) const;

    // Numbers are read leniently (leading number, 0 when none) and shown in
    // the format; coordinates, dates and times are shown in canonical form
    // when they read back (else the text stays as given); others unchanged.
    void SetText(const std::string& text);
    // Edit: whether `text` (trimmed) is a value of the kind; empty texts are
    // invalid numbers and valid dates and times. Cell: always true.
    bool IsValidText(const std::string& text) const;
    // Stores and returns the validity of the text.
    bool Validate();
    // Edit: why saving the text is refused, naming the field's kind; empty
    // when it is taken. Coordinates: not readable, a minus sign together with
    // a hemisphere letter, minutes or seconds of 60 or more, outside the
    // axis's range; dates: not readable, or no day of the calendar (an empty
    // date is taken as no date); times: not readable, hours above 23 or
    // minutes above 59. Numbers: not readable.
    std::string Refusal() const;

    // --- Keys; positions are character positions in the text -------------
    enum class Key { Left, Delete, Other };
    struct KeyOutcome {
        bool passOn = true;  // the edit's own handling of the key follows
        int start = 0;       // the selection to set first
        int end = 0;
    };
    KeyOutcome KeyDown(Key key, int start, int end);

    struct CharOutcome {
        bool accepted = false;  // false: the character is dropped
        int caret = 0;
    };
    // A typed character: '\b' for Backspace; others as typed (ASCII).
    CharOutcome Char(char c, int start, int end);

    // Leaving the edit: the sign moved next to the number, then validated.
    // Returns the validity.
    bool Leave();

private:
    bool SkipsSeparators() const;
    bool IsMoveSeparator(char m) const;
    bool Fits(char c, char m) const;
    void AlignMask();
    void SetNumericMask(const std::string& mask);
    void SetCoordinateMask(const std::string& mask, int32_t coordinateFormat, bool precision);
    void SetCellMask(const std::string& mask, bool precision);
    void ShowNumber(double value, bool integer);
    bool IsCellCoordinate() const;
    bool TypeSeparator(char c, int start, CharOutcome& outcome);
    void ClearPartAt(int begin);

    Variant m_variant;
    std::string m_text;
    std::string m_mask;
    std::string m_format;
    MaskKind m_kind = MaskKind::None;
    int32_t m_coordinateFormat = 0;
    bool m_latitude = false;
    bool m_precision = false;
    bool m_invalid = false;
};
