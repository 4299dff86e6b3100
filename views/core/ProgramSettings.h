#pragma once
// The program settings that the main frame keeps per user: the values of the
// program key and of the "Settings" key, mapped onto the document's members.
#include <array>
#include <cstdint>

class ISettingsProvider;
class CZELRegistry;
struct DocumentSettings;
struct DmsAngle;

namespace Zel::Views {

inline constexpr std::int32_t kSettingsVersion = 20120612;

// Program-wide flags of the program key.
struct ProgramKeyValues {
    std::int32_t advancedUserSupport = 0;   // "Advanced User Support"
    std::int32_t suppressMessageBoxes = 0;  // "Suppress Message Boxes"
};
// Reads the program key; "ProjectGeoidFileExt" goes into the document when not empty.
ProgramKeyValues ReadProgramKey(ISettingsProvider& programKey, DocumentSettings& doc);

// Reads the "Settings" values from "Version" to the legacy test-point switch
// into the document (a missing value leaves its member), then deletes the
// obsolete values.
void LoadDocumentSettings(CZELRegistry& settings, DocumentSettings& doc);
// "Toolbar Button Size", 1 when missing; values outside 0 to 3 give 1.
std::int32_t ReadToolbarButtonSize(ISettingsProvider& settings);
// Writes the values from "Version" to "Toolbar Button Size" in table order.
// The caller empties the key first.
void SaveDocumentSettings(ISettingsProvider& settings, const DocumentSettings& doc, std::int32_t buttonSize);

// The 16-byte angle record of "SourceLat" and "SourceLon".
std::array<std::uint8_t, 16> EncodeAngleRecord(const DmsAngle& angle);
bool DecodeAngleRecord(const std::uint8_t* bytes, std::size_t size, DmsAngle& angle);
// Degrees, minutes and seconds of a decimal angle, with the rounding of the defaults.
DmsAngle AngleFromDegrees(double degrees, bool latitude);

}  // namespace Zel::Views
