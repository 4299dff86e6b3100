#pragma once
// The codes a geoid catalogue entry carries (status, calculation method, file
// format, coordinate unit, file type, datum), their keywords and descriptions,
// and the predicates that group them. Keywords compare without regard to case.
#include <cstdint>
#include <string>
#include <string_view>

namespace GeoidCodes {

// Status.
inline constexpr int kFixed = 0;
inline constexpr int kEnabled = 1;
inline constexpr int kDisabled = 2;
inline constexpr int kInvalid = 3;

// Calculation methods.
inline constexpr int kMethodManual = 0;
inline constexpr int kMethodDll = 1;
inline constexpr int kMethodBilinear = 10;
inline constexpr int kMethodSpline = 11;
inline constexpr int kMethodPotent = 12;
inline constexpr int kMethodClenqt = 13;
inline constexpr int kMethodLine = 30;
inline constexpr int kMethodPro = 31;
inline constexpr int kMethodTin = 32;

// File formats (the ones named in code).
inline constexpr int kFormatManual = 0;
inline constexpr int kFormatGeoDll = 1;
inline constexpr int kFormatGridDll = 2;
inline constexpr int kFormatLineDll = 3;
inline constexpr int kFormatLldlld = 10;
inline constexpr int kFormatLllldd = 11;
inline constexpr int kFormatIfe = 12;
inline constexpr int kFormatNgs = 13;
inline constexpr int kFormatLlh = 14;
inline constexpr int kFormatAusGeoid = 15;
inline constexpr int kFormatNga = 16;
inline constexpr int kFormatNrcan = 17;
inline constexpr int kFormatIgn = 18;
inline constexpr int kFormatDsbb = 19;
inline constexpr int kFormatEednnd = 20;
inline constexpr int kFormatEenndd = 21;
inline constexpr int kFormatEnh = 22;
inline constexpr int kFormatOstn02 = 23;
inline constexpr int kFormatOsgm02 = 24;
inline constexpr int kFormatXxdyyd = 25;
inline constexpr int kFormatXxyydd = 26;
inline constexpr int kFormatNtv2 = 27;
inline constexpr int kFormatGtx = 28;
inline constexpr int kFormatZgf = 42;

// Coordinate units.
inline constexpr int kUnitDegrees = 0;
inline constexpr int kUnitSeconds = 1;
inline constexpr int kUnitMeters = 2;
inline constexpr int kUnitUnits = 3;

// File types.
inline constexpr int kTypeBinary = 0x8000;
inline constexpr int kTypeText = 0x4000;

// Datums.
inline constexpr int kDatumSurvey = 0;
inline constexpr int kDatumWgs84 = -2;
inline constexpr int kDatumGrs80 = -3;

}  // namespace GeoidCodes

// Keyword and texts of one code; empty strings for unknown codes.
struct GeoidCodeText {
    std::string_view keyword;
    std::string_view text;  // description (for status: the name)
};

GeoidCodeText GeoidMethodText(int code);
GeoidCodeText GeoidFormatText(int code);
GeoidCodeText GeoidDatumText(int code);

// The code of a keyword (any case); -1 when unknown. The datum keyword is empty for
// the survey datum (0).
int ParseGeoidStatus(std::string keyword);
int ParseGeoidMethod(std::string keyword);
// "pro" is both a line format (31) and a TIN format (41): the first in table order wins.
int ParseGeoidFormat(std::string keyword);
int ParseGeoidUnit(std::string keyword);
int ParseGeoidFileType(std::string keyword);
int ParseGeoidDatum(std::string keyword);

bool IsFixedStatus(int status);
bool IsUsableStatus(int status);
bool IsGeographicGridFormat(int format);
bool IsProjectedGridFormat(int format);
bool IsLineFormat(int format);
bool IsTinFormat(int format);
bool IsProjectModelMethod(int method);
bool IsProjectFileName(std::string_view fileName);
bool IsWgs84FileDatum(int datum, bool strict);
bool IsContinentalFileDatum(int datum, bool strict);

// The extension after the last dot of the file-name part (either separator), lower case; empty without.
std::string GeoidFileExtension(std::string_view path);
