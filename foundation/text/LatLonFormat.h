#pragma once
// Latitude and longitude display formats (codes 0-14, each in a normal and a
// high-precision variant) and the readers of such texts.
#include <cstdint>
#include <string>
#include <vector>

// An angle split for display. The value is degrees + minutes / 60 +
// seconds / 3600, negative for the hemispheres S and W (either case).
struct DmsRecord {
    int32_t degrees = 0;
    int32_t minutes = 0;
    float seconds = 0.0f;
    char hemisphere = 'N';
};

inline constexpr int32_t kLatLongFormatCount = 15;

// The texts of a format code; empty for a code outside 0-14.
std::string GetLatLongFormatName(int32_t code, bool latitude, bool highPrecision);
std::string GetLatLongFormatMask(int32_t code, bool latitude, bool highPrecision);
std::string GetLatLongFormatString(int32_t code, bool latitude, bool highPrecision);
// Seconds at or above which FormatLatLong carries into the minutes.
float GetLatLongCarryLimit(int32_t code, bool highPrecision);

// One entry of a format list: the name shown and its code.
struct LatLongFormatItem {
    std::string name;
    int32_t code = 0;
};
// Empties `items` and adds the longitude names of codes 5, 0, 6, 1, 7, 2
// (5, 6 and 7 only for a non-zero mode; high-precision names for mode > 1).
void FillLatLongFormatCombo(std::vector<LatLongFormatItem>& items, int32_t mode);

void DegreesToDms(double angle, bool latitude, DmsRecord& record, float limit);
std::string FormatLatLong(double angle, bool latitude, int32_t code, bool highPrecision);
std::string FormatDmsText(const DmsRecord& record, int32_t code, bool latitude, bool highPrecision);
// As FormatDmsText, latitude when the record's letter is N or S.
std::string FormatDmsRecord(const DmsRecord& record, int32_t code, bool highPrecision);

// What the float seconds of a record stand for: the shortest decimal that reads back as the same
// float, so that a typed 57.6 is 57.6 and not 57.59999847 (a typed 49.616 degrees stays 49.616).
double StoredSeconds(float seconds);
double DmsToDegrees(const DmsRecord& record);
double DmsRecordToDegrees(const DmsRecord& record);
double DmsRecordToRadians(const DmsRecord& record);
// Negative for the sign or hemisphere "-", "S", "W", "s", "w".
double DmsToRadians(double degrees, double minutes, double seconds, char sign);

bool IsValidLatitudeDms(const DmsRecord& record);
bool IsValidLongitudeDms(const DmsRecord& record);
bool IsLatitudeInRange(double degrees);
bool IsLongitudeInRange(double degrees);
// The refusal of a latitude (longitude) outside its range, naming the field and the range.
std::string CoordinateRangeMessage(bool latitude);

// "d[;m[;s]] [H]" with an optional leading "-"; false for malformed text.
bool ParseLatLongText(const std::string& text, double& degrees);
bool ParseDmsText(const std::string& text, DmsRecord& record, bool latitude);
// "dd.ddd" or "dd mm.mmm", with N/S (E/W) or "-"; "," may be the decimal point.
bool ParseLatitudeText(const std::string& text, double& degrees);
bool ParseLongitudeText(const std::string& text, double& degrees);
// Sign from the first of "nNeEsSwW+-"; then degrees, minutes and seconds.
double ParseSignedDms(const std::string& text);
double ParseSignedDegrees(const std::string& text);

// "dd mm.mm H  ddd mm.mm H" with `decimals` decimals of the minutes.
std::string FormatLatLongMinutesPair(double latitude, double longitude, int32_t decimals);
// The caller's format filled with whole degrees, decimal minutes and the letter.
std::string FormatLatitudeWithFormat(double angle, const char* format);
std::string FormatLongitudeWithFormat(double angle, const char* format);
// "dd;mm;ss.sH" with `decimals` decimals of the seconds.
std::string FormatDmsSemicolon(double angle, int32_t decimals, bool latitude);
