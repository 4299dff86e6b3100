#pragma once
// The typed key/value store behind every persistent user setting. Values are
// addressed by name within the provider's open key. Every read, write and
// delete reports success by its result; a failed read leaves the output as it
// was.
//
// Storage forms: strings as string values (terminator included), the signed
// and unsigned 32-bit integers as dwords, every other fixed-width value as a
// binary value of exactly its width. A read asks for exactly its width and
// does not check the stored type: a smaller stored value fills only its own
// bytes (the lowest), a larger one fails.
#include <cstdint>
#include <string>
#include <vector>

// The platform's window placement record: eleven 32-bit fields.
struct WindowPlacementRecord {
    int32_t length = 44;
    int32_t flags = 0;
    int32_t showCmd = 0;
    int32_t minX = 0, minY = 0;
    int32_t maxX = 0, maxY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
inline constexpr uint32_t kWindowPlacementSize = 44;

// A window placement record followed by five 32-bit values.
struct DisplaySettingsRecord {
    WindowPlacementRecord placement;
    int32_t values[5] = {0, 0, 0, 0, 0};
};
inline constexpr uint32_t kDisplaySettingsSize = 64;

// Little-endian byte images of the two records.
std::vector<uint8_t> EncodeWindowPlacement(const WindowPlacementRecord& record);
WindowPlacementRecord DecodeWindowPlacement(const uint8_t* bytes);
std::vector<uint8_t> EncodeDisplaySettings(const DisplaySettingsRecord& record);
DisplaySettingsRecord DecodeDisplaySettings(const uint8_t* bytes);

// A main window whose tool and dock bar layout can be saved and restored
// (the user interface implements it over its window's state).
class IDockStateFrame {
public:
    virtual ~IDockStateFrame() = default;
    virtual std::vector<uint8_t> SaveDockState() = 0;
    // Restores a layout; false, with the bars left as they are, when the
    // state does not fit the window.
    virtual bool RestoreDockState(const std::vector<uint8_t>& state) = 0;
};

class ISettingsProvider {
public:
    virtual ~ISettingsProvider() = default;

    // --- Writes ---
    virtual bool Write(const std::string& name, const std::string& value) = 0;    // string
    virtual bool Write(const std::string& name, const char* value) = 0;           // string
    virtual bool Write(const std::string& name, bool value) = 0;                  // binary, 1 byte
    virtual bool Write(const std::string& name, int16_t value) = 0;               // binary, 2 bytes
    virtual bool WriteBinaryInt32(const std::string& name, int32_t value) = 0;    // binary, 4 bytes
    virtual bool WriteBinaryUInt32(const std::string& name, uint32_t value) = 0;  // binary, 4 bytes
    // The element count as a dword under "<name>-size of bytearray", then the
    // bytes as one binary value under the name; the result is that of the block.
    virtual bool Write(const std::string& name, const std::vector<uint8_t>& value) = 0;
    virtual bool Write(const std::string& name, const void* data, uint32_t size) = 0;  // binary, `size` bytes
    virtual bool Write(const std::string& name, double value) = 0;                     // binary, 8 bytes
    virtual bool Write(const std::string& name, float value) = 0;                      // binary, 4 bytes
    virtual bool Write(const std::string& name, int32_t value) = 0;                    // dword
    virtual bool Write(const std::string& name, uint32_t value) = 0;                   // dword
    virtual bool Write(const std::string& name, uint8_t value) = 0;                    // binary, 1 byte
    virtual bool Write(const std::string& name, int8_t value) = 0;                     // binary, 1 byte
    // Saves the frame's bar layout under the key path and `name` ("BarState"
    // when empty); always true.
    virtual bool SaveBarState(IDockStateFrame& frame, const std::string& name) = 0;
    // "Window": the record with its length set to 44.
    virtual bool WriteWindowPlacement(WindowPlacementRecord& placement) = 0;
    // "Display Registry Settings": the record with its first field set to 44.
    virtual bool WriteDisplaySettings(DisplaySettingsRecord& settings) = 0;

    // --- Reads with a default: true when read, else the default is assigned ---
    virtual bool ReadOrDefault(const std::string& name, bool& value, bool defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, int16_t& value, int16_t defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, std::string& value, const char* defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, double& value, double defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, float& value, float defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, int32_t& value, int32_t defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, uint32_t& value, uint32_t defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, uint8_t& value, uint8_t defaultValue) = 0;
    virtual bool ReadOrDefault(const std::string& name, int8_t& value, int8_t defaultValue) = 0;

    // --- Reads ---
    virtual bool Read(const std::string& name, bool& value) = 0;
    virtual bool Read(const std::string& name, int16_t& value) = 0;
    virtual bool ReadBinaryInt32(const std::string& name, int32_t& value) = 0;
    // Reads the count under "<name>-size of bytearray" (missing: the array is
    // emptied and the result is false), then the block into an array of that size.
    virtual bool Read(const std::string& name, std::vector<uint8_t>& value) = 0;
    // Reads a value of at most `size` bytes into `buffer`.
    virtual bool Read(const std::string& name, void* buffer, uint32_t size) = 0;
    // A string of at most 259 characters, taken up to its first NUL.
    virtual bool Read(const std::string& name, std::string& value) = 0;
    virtual bool Read(const std::string& name, double& value) = 0;
    virtual bool Read(const std::string& name, float& value) = 0;
    virtual bool ReadBinaryUInt32(const std::string& name, uint32_t& value) = 0;
    virtual bool Read(const std::string& name, int32_t& value) = 0;
    virtual bool Read(const std::string& name, uint32_t& value) = 0;
    virtual bool Read(const std::string& name, uint8_t& value) = 0;
    virtual bool Read(const std::string& name, int8_t& value) = 0;
    // Restores the frame's bar layout saved by SaveBarState; true when a saved
    // layout was restored or none was saved.
    virtual bool LoadBarState(IDockStateFrame& frame, const std::string& name) = 0;
    virtual bool ReadWindowPlacement(WindowPlacementRecord& placement) = 0;
    virtual bool ReadDisplaySettings(DisplaySettingsRecord& settings) = 0;

    // The key path of the provider (without a trailing "\Settings").
    virtual std::string GetSectionName() = 0;
    // Deletes the key `keyName` with everything below it under the current user.
    virtual bool DeleteKeyTree(const std::string& keyName) = 0;
};
