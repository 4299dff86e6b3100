/*
 * Builds settings key paths from a product type, a component type and optional section names, and
 * reads, writes and deletes typed values under them in a settings store. The constructors go
 * through Open and OpenKeyPath, which fix the store, the key and whether writing is allowed; the
 * value methods depend on that state and fail when no store is attached. Writes funnel through
 * WriteValue and most reads through ReadRaw, with typed overloads converting to and from raw
 * bytes. Bar states and the delete functions bypass the opened key and go straight to the
 * current-user root. GetReleaseVersion reopens the object on a different key, so the values
 * reached afterwards are those of that key.
 */
#include "foundation/settings/Registry.h"

#include "foundation/settings/FileVersion.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"

#include <bit>
#include <cstdio>
#include <cstring>

// WriteFixed and ReadFixed copy numbers in memory order without swapping bytes, so a big-endian
// build would misread existing values; the build stops instead.
static_assert(std::endian::native == std::endian::little, "settings values are stored little-endian");

using Zel::SettingsRoot;
using Zel::SettingsStore;
using Zel::SettingsStoreFor;
using Zel::SettingsType;
using Zel::SettingsValue;

namespace {

// Appended to a byte array's value name to form the name of its count. Write and Read must agree
// on it, and arrays already stored become unreadable if it changes.
constexpr const char* kByteArraySizeSuffix = "-size of bytearray";
constexpr const char* kBarStateValue = "DockState";
// A string read takes at most this many characters, terminator included.
constexpr std::size_t kStringReadLimit = 260;

// Turns null into an empty string, since building a std::string from a null pointer is undefined.
std::string CStr(const char* text) { return text != nullptr ? text : ""; }

// Characters of UTF-8 text (bytes that do not continue a sequence).
std::size_t CountCharacters(const std::vector<uint8_t>& bytes)
{
    // Continuation bytes have the top bits 10. For the two bytes C3 A9, the second gives A9 & C0 =
    // 80 and is skipped, so the pair counts as one character. A stored terminator counts as one
    // too.
    std::size_t n = 0;
    for (uint8_t b : bytes)
        if ((b & 0xC0) != 0x80)
            ++n;
    return n;
}

}  // namespace

// --- Key naming ----------------------------------------------------------------

std::string GetProductFolderName(int32_t productType)
{
    // Types 1, 2 and 11 share one folder and are kept apart only by their version folders, 7.0,
    // 8.0 and 9.0. An unknown type adds no path part at all.
    switch (productType) {
    case 1:
    case 2:
    case 11: return "\\Velmo";
    case 3: return "\\Melvar";
    case 4: return "\\Farvik";
    case 5: return "\\Tendrel";
    case 6: return "\\SIVEN";
    case 7: return "\\Utilities";
    case 8: return "\\Parsk";
    case 9: return "\\Dovlin";
    default: return {};
    }
}

// The text becomes part of the key path, so changing a number or the format makes a product look
// under a different key. One decimal is always printed: type 2 gives "\8.0". The unknown types are
// the same as in GetProductFolderName, so both parts are present or both are absent.
std::string GetProductVersionFolder(int32_t productType)
{
    double version = 0.0;
    switch (productType) {
    case 1: version = 7.0; break;
    case 2: version = 8.0; break;
    case 3: version = 2.0; break;
    case 4: version = 1.1f; break;  // single precision, still prints as 1.1
    case 5:
    case 6:
    case 7: version = 1.0; break;
    case 8:
    case 9: version = 2.0; break;
    case 11: version = 9.0; break;
    default: return {};
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\\%.1f", version);
    return buffer;
}

std::string GetComponentFolderName(int32_t componentType)
{
    static const char* const names[] = {"\\Core",      "\\Displays",    "\\Drivers", "\\Processing",
                                        "\\Utilities", "\\Calibration", "\\Import",  "\\Export"};
    // Component types start at 1 while the table starts at 0; the check comes before the lookup so
    // that 0, negative numbers and 9 or above yield an empty part.
    if (componentType < 1 || componentType > 8)
        return {};
    return names[componentType - 1];
}

std::string BuildSettingsKeyPath(const char* section, const char* subSection, int32_t productType,
                                 int32_t componentType)
{
    std::string path = "Software\\ZEL" + GetProductFolderName(productType) + GetProductVersionFolder(productType) +
                       GetComponentFolderName(componentType);
    // A subsection counts only below a non-empty section. Product 2, component 1, section "View"
    // and subsection "Map" give "Software\ZEL\Velmo\8.0\Core\View\Map"; with an empty section,
    // "Map" is dropped and the path ends at "Core".
    if (section != nullptr && section[0] != '\0') {
        path += '\\';
        path += section;
        if (subSection != nullptr && subSection[0] != '\0') {
            path += '\\';
            path += subSection;
        }
    }
    return path;
}

std::string BuildRegistryKeyName(int32_t productType, int32_t componentType)
{
    // The same product, version and component parts as in BuildSettingsKeyPath, but without the
    // leading "Software\" and without sections.
    return "ZEL" + GetProductFolderName(productType) + GetProductVersionFolder(productType) +
           GetComponentFolderName(componentType);
}

int32_t DeleteRegistryKeyTree(SettingsRoot root, const std::string& subKey)
{
    // A path that holds no key name is refused before any store is touched.
    if (Zel::SplitKeyPath(subKey).empty())
        return kSettingsErrorBadKey;
    SettingsStore& store = SettingsStoreFor(root);
    // A read-only root still tells a missing key from one that exists but may not be removed.
    if (store.IsReadOnly())
        return store.KeyExists(subKey) ? kSettingsErrorAccessDenied : kSettingsErrorNotFound;
    // Starts as a write failure, so that this is the answer if the update never runs the function
    // below.
    int32_t result = kSettingsErrorCannotWrite;
    store.Update([&](Zel::SettingsKey& tree) {
        if (!tree.Remove(subKey)) {
            result = kSettingsErrorNotFound;
            return false;
        }
        result = kSettingsErrorSuccess;
        return true;
    });
    // A failed write leaves the key in place.
    if (result == kSettingsErrorSuccess && store.KeyExists(subKey))
        result = kSettingsErrorCannotWrite;
    return result;
}

int32_t DeleteProductSettingsKey(const char* section, int32_t productType, int32_t componentType)
{
    // With a null or empty section the path ends at the component, so the target is the
    // component's own key and not just one section.
    return DeleteRegistryKeyTree(HKEY_CURRENT_USER, BuildSettingsKeyPath(section, nullptr, productType, componentType));
}

int32_t DeleteSettingsKeyTree(const char* section, const char* subSection, int32_t productType, int32_t componentType)
{
    return DeleteRegistryKeyTree(HKEY_CURRENT_USER,
                                 BuildSettingsKeyPath(section, subSection, productType, componentType));
}

// --- CZELRegistry ----------------------------------------------------------------

CZELRegistry::CZELRegistry(int32_t productType, int32_t componentType, SettingsRoot root, bool view32)
{
    Open(nullptr, nullptr, productType, componentType, root, view32);
}

CZELRegistry::CZELRegistry(const std::string& section, int32_t productType, int32_t componentType, SettingsRoot root,
                           bool view32)
{
    Open(section.c_str(), nullptr, productType, componentType, root, view32);
}

CZELRegistry::CZELRegistry(const std::string& section, const std::string& subSection, int32_t productType,
                           int32_t componentType, SettingsRoot root, bool view32)
{
    Open(section.c_str(), subSection.c_str(), productType, componentType, root, view32);
}

// Keeps two paths: m_keyPath is the section's key, used for bar states and GetSectionName, and
// m_openKey is where values live. Section "View" puts values in "...\View\Settings". The test is
// for null, not for empty: a null section uses the component key itself, while an empty one still
// adds "\Settings". view32 has no effect.
bool CZELRegistry::Open(const char* section, const char* subSection, int32_t productType, int32_t componentType,
                        SettingsRoot root, bool /*view32*/)
{
    m_section = CStr(section);
    m_subSection = CStr(subSection);
    m_productType = productType;
    m_componentType = componentType;
    m_keyPath = BuildSettingsKeyPath(section, subSection, productType, componentType);
    m_openKey = m_keyPath;
    if (section != nullptr)
        m_openKey += "\\Settings";

    return OpenKeyPath(root, m_openKey, true);
}

// Clears the previous state first, so a failed open leaves the object detached, and later reads
// and writes return false. With `create` on, a read-only root or a path that is too deep falls
// through to the second branch, which can only open an existing key for queries.
bool CZELRegistry::OpenKeyPath(SettingsRoot root, const std::string& keyPath, bool create)
{
    SettingsStore& store = SettingsStoreFor(root);
    m_openKey = keyPath;
    m_store = nullptr;
    m_writable = false;
    m_createOnWrite = false;
    if (create && !store.IsReadOnly() && SettingsStore::KeyDepthAllowed(m_openKey)) {
        // A missing key is made with the first value written to it: opening writes nothing.
        m_store = &store;
        m_writable = true;
        m_createOnWrite = !store.KeyExists(m_openKey);
    } else if (store.KeyExists(m_openKey)) {
        // An existing key is writable when its root is; otherwise query only.
        m_store = &store;
        m_writable = !create && !store.IsReadOnly();
    }
    return m_store != nullptr;
}

bool CZELRegistry::WriteValue(const std::string& name, SettingsType type, const void* data, std::size_t size)
{
    // A null pointer is accepted only with size 0, which stores an empty value.
    if (m_store == nullptr || !m_writable || (size > 0 && data == nullptr))
        return false;
    SettingsValue value;
    value.type = type;
    const auto* bytes = static_cast<const uint8_t*>(data);
    value.data.assign(bytes, bytes + size);
    // The create flag is cleared only after a successful write, so a failed first write leaves the
    // next one still able to make the key.
    if (!m_store->SetValue(m_openKey, name, value, m_createOnWrite))
        return false;
    m_createOnWrite = false;
    return true;
}

template <typename T>
bool CZELRegistry::WriteFixed(const std::string& name, SettingsType type, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return WriteValue(name, type, bytes, sizeof(T));
}

// Succeeds for a stored value of up to `size` bytes and refuses a longer one without touching the
// buffer. A shorter value replaces only the leading bytes, so callers fill the buffer beforehand.
// The stored type is not checked, which lets the same reader take Dword and Binary numbers.
bool CZELRegistry::ReadRaw(const std::string& name, void* buffer, std::size_t size)
{
    if (m_store == nullptr)
        return false;
    const auto value = m_store->GetValue(m_openKey, name);
    if (!value || value->data.size() > size)
        return false;
    // The buffer may be null when size is 0, and memcpy must not be given a null pointer.
    if (!value->data.empty())
        std::memcpy(buffer, value->data.data(), value->data.size());
    return true;
}

template <typename T>
bool CZELRegistry::ReadFixed(const std::string& name, T& value)
{
    uint8_t bytes[sizeof(T)];
    // Seeds the buffer with the caller's value, which supplies the bytes a shorter stored value
    // lacks. If `value` is 0x00000100 and the single byte 05 is stored, the result is 0x00000105.
    // On failure `value` stays as it was.
    std::memcpy(bytes, &value, sizeof(T));
    if (!ReadRaw(name, bytes, sizeof(T)))
        return false;
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

// Writes

bool CZELRegistry::Write(const std::string& name, const std::string& value)
{
    // The size includes the terminator, so an empty string is stored as one zero byte.
    return WriteValue(name, SettingsType::String, value.c_str(), value.size() + 1);
}

// Null is stored as an empty string, not refused. CStr returns a std::string, which selects the
// overload above and not this one again.
bool CZELRegistry::Write(const std::string& name, const char* value) { return Write(name, CStr(value)); }

bool CZELRegistry::Write(const std::string& name, bool value)
{
    // Stored as one byte, whatever the size of bool; Read takes any non-zero byte as true.
    return WriteFixed<uint8_t>(name, SettingsType::Binary, value ? 1 : 0);
}

bool CZELRegistry::Write(const std::string& name, int16_t value)
{
    return WriteFixed(name, SettingsType::Binary, value);
}

// Stores the same four bytes as Write for int32_t, but typed Binary in place of Dword. It needs
// its own name because the parameter types are identical.
bool CZELRegistry::WriteBinaryInt32(const std::string& name, int32_t value)
{
    return WriteFixed(name, SettingsType::Binary, value);
}

bool CZELRegistry::WriteBinaryUInt32(const std::string& name, uint32_t value)
{
    return WriteFixed(name, SettingsType::Binary, value);
}

// Stores two values: three bytes under "Track" also put the number 3 under "Track-size of
// bytearray". The vector overload of Read needs both. The cast selects the uint32_t overload,
// which fixes the count at four bytes.
bool CZELRegistry::Write(const std::string& name, const std::vector<uint8_t>& value)
{
    Write(name + kByteArraySizeSuffix, static_cast<uint32_t>(value.size()));
    return WriteValue(name, SettingsType::Binary, value.data(), value.size());
}

bool CZELRegistry::Write(const std::string& name, const void* data, uint32_t size)
{
    return WriteValue(name, SettingsType::Binary, data, size);
}

bool CZELRegistry::Write(const std::string& name, double value)
{
    return WriteFixed(name, SettingsType::Binary, value);
}
bool CZELRegistry::Write(const std::string& name, float value) { return WriteFixed(name, SettingsType::Binary, value); }
bool CZELRegistry::Write(const std::string& name, int32_t value)
{
    return WriteFixed(name, SettingsType::Dword, value);
}
bool CZELRegistry::Write(const std::string& name, uint32_t value)
{
    return WriteFixed(name, SettingsType::Dword, value);
}
bool CZELRegistry::Write(const std::string& name, uint8_t value)
{
    return WriteFixed(name, SettingsType::Binary, value);
}
bool CZELRegistry::Write(const std::string& name, int8_t value)
{
    return WriteFixed(name, SettingsType::Binary, value);
}

// Bar states sit beside the "Settings" key, not in it: section "View" with an empty name gives
// "...\View\BarState".
std::string CZELRegistry::BarStateKey(const std::string& name) const
{
    std::string key = m_keyPath;
    if (!key.empty())
        key += '\\';
    key += name.empty() ? "BarState" : name;
    return key;
}

bool CZELRegistry::SaveBarState(IDockStateFrame& frame, const std::string& name)
{
    // Uses the current-user root whatever root this object was opened on, and does not depend on
    // the open having succeeded. LoadBarState must use the same root and key.
    SettingsStore& store = SettingsStoreFor(HKEY_CURRENT_USER);
    const std::string key = BarStateKey(name);
    store.SetValue(key, kBarStateValue, SettingsValue{SettingsType::Binary, frame.SaveDockState()}, true);
    return true;
}

bool CZELRegistry::WriteWindowPlacement(WindowPlacementRecord& placement)
{
    // Sets the length in the caller's record as well as in the stored bytes.
    placement.length = static_cast<int32_t>(kWindowPlacementSize);
    const auto bytes = EncodeWindowPlacement(placement);
    return WriteValue("Window", SettingsType::Binary, bytes.data(), bytes.size());
}

bool CZELRegistry::WriteDisplaySettings(DisplaySettingsRecord& settings)
{
    settings.placement.length = static_cast<int32_t>(kWindowPlacementSize);
    const auto bytes = EncodeDisplaySettings(settings);
    return WriteValue("Display Registry Settings", SettingsType::Binary, bytes.data(), bytes.size());
}

// Reads with a default

namespace {
// Returns whether the value was really read, so a caller can tell a stored value from a default.
// When the read fails, the default replaces whatever `value` held.
template <typename T, typename ReadFn>
bool OrDefault(T& value, const T& defaultValue, ReadFn read)
{
    if (read())
        return true;
    value = defaultValue;
    return false;
}
}  // namespace

// Defines one member per type; the type of `value` selects which Read overload the lambda calls.
// The lambda is needed because OrDefault cannot be handed an overloaded name directly.
#define ZEL_READ_OR_DEFAULT(ReadName, Type)                                                                            \
    bool CZELRegistry::ReadName##OrDefault(const std::string& name, Type& value, Type defaultValue)                    \
    {                                                                                                                  \
        return OrDefault(value, defaultValue, [&] { return ReadName(name, value); });                                  \
    }

ZEL_READ_OR_DEFAULT(Read, bool)
ZEL_READ_OR_DEFAULT(Read, int16_t)
ZEL_READ_OR_DEFAULT(Read, double)
ZEL_READ_OR_DEFAULT(Read, float)
ZEL_READ_OR_DEFAULT(Read, int32_t)
ZEL_READ_OR_DEFAULT(Read, uint32_t)
ZEL_READ_OR_DEFAULT(Read, uint8_t)
ZEL_READ_OR_DEFAULT(Read, int8_t)
#undef ZEL_READ_OR_DEFAULT

bool CZELRegistry::ReadOrDefault(const std::string& name, std::string& value, const char* defaultValue)
{
    return OrDefault(value, CStr(defaultValue), [&] { return Read(name, value); });
}

// Reads

bool CZELRegistry::Read(const std::string& name, bool& value)
{
    // Starts from the current value so that an empty stored value leaves it unchanged.
    uint8_t byte = value ? 1 : 0;
    if (!ReadFixed(name, byte))
        return false;
    value = byte != 0;
    return true;
}

bool CZELRegistry::Read(const std::string& name, int16_t& value) { return ReadFixed(name, value); }
bool CZELRegistry::ReadBinaryInt32(const std::string& name, int32_t& value) { return ReadFixed(name, value); }
bool CZELRegistry::ReadBinaryUInt32(const std::string& name, uint32_t& value) { return ReadFixed(name, value); }
bool CZELRegistry::Read(const std::string& name, double& value) { return ReadFixed(name, value); }
bool CZELRegistry::Read(const std::string& name, float& value) { return ReadFixed(name, value); }
bool CZELRegistry::Read(const std::string& name, int32_t& value) { return ReadFixed(name, value); }
bool CZELRegistry::Read(const std::string& name, uint32_t& value) { return ReadFixed(name, value); }
bool CZELRegistry::Read(const std::string& name, uint8_t& value) { return ReadFixed(name, value); }
bool CZELRegistry::Read(const std::string& name, int8_t& value) { return ReadFixed(name, value); }

// Clears `value` when the count is missing or does not match the block, so no earlier content
// survives those failures. A count of 0 with an empty block succeeds and gives an empty vector.
bool CZELRegistry::Read(const std::string& name, std::vector<uint8_t>& value)
{
    uint32_t count = 0;
    if (!Read(name + kByteArraySizeSuffix, count)) {
        value.clear();
        return false;
    }
    // The stored count is checked against the stored block before anything
    // is allocated: a block that is missing or shorter than its count is damaged.
    const auto block = m_store != nullptr ? m_store->GetValue(m_openKey, name) : std::nullopt;
    if (!block || block->data.size() != count) {
        value.clear();
        return false;
    }
    value.assign(count, 0);
    return Read(name, value.data(), count);
}

bool CZELRegistry::Read(const std::string& name, void* buffer, uint32_t size)
{
    if (buffer == nullptr && size > 0)
        return false;
    return ReadRaw(name, buffer, size);
}

bool CZELRegistry::Read(const std::string& name, std::string& value)
{
    if (m_store == nullptr)
        return false;
    const auto stored = m_store->GetValue(m_openKey, name);
    // The stored terminator counts towards the limit, so 259 characters plus terminator pass and
    // 260 plus terminator do not. `value` is left unchanged on failure.
    if (!stored || CountCharacters(stored->data) > kStringReadLimit)
        return false;
    const auto& d = stored->data;
    std::size_t n = 0;
    // Stops at the first zero byte, which drops the terminator and anything after it; data without
    // a terminator is taken whole.
    while (n < d.size() && d[n] != 0)
        ++n;
    value.assign(reinterpret_cast<const char*>(d.data()), n);
    return true;
}

bool CZELRegistry::LoadBarState(IDockStateFrame& frame, const std::string& name)
{
    if (!VerifyBarState(frame))
        return false;
    const auto state = SettingsStoreFor(HKEY_CURRENT_USER).GetValue(BarStateKey(name), kBarStateValue);
    // No saved state counts as success, and the frame is left as it is.
    if (!state)
        return true;
    return frame.RestoreDockState(state->data);
}

// Accepts every frame, so LoadBarState goes on to look for the saved state.
bool CZELRegistry::VerifyBarState(IDockStateFrame& /*frame*/) { return true; }

bool CZELRegistry::ReadWindowPlacement(WindowPlacementRecord& placement)
{
    placement.length = static_cast<int32_t>(kWindowPlacementSize);
    // The current record is encoded first to serve as the starting buffer. If the read fails,
    // those same bytes are decoded back; if the stored value is shorter, only its leading bytes
    // replace them.
    auto bytes = EncodeWindowPlacement(placement);
    const bool ok = ReadRaw("Window", bytes.data(), bytes.size());
    placement = DecodeWindowPlacement(bytes.data());
    return ok;
}

bool CZELRegistry::ReadDisplaySettings(DisplaySettingsRecord& settings)
{
    settings.placement.length = static_cast<int32_t>(kWindowPlacementSize);
    auto bytes = EncodeDisplaySettings(settings);
    const bool ok = ReadRaw("Display Registry Settings", bytes.data(), bytes.size());
    settings = DecodeDisplaySettings(bytes.data());
    return ok;
}

// Keys

std::string CZELRegistry::GetSectionName() { return m_keyPath; }

// Takes a full path below the current-user root, not a name relative to the key this object has
// open.
bool CZELRegistry::DeleteKeyTree(const std::string& keyName)
{
    return DeleteRegistryKeyTree(HKEY_CURRENT_USER, keyName) == kSettingsErrorSuccess;
}

bool CZELRegistry::DeleteValue(const std::string& name)
{
    // Needs a writable open; a key opened for queries only returns false here.
    return m_store != nullptr && m_writable && m_store->DeleteValue(m_openKey, name);
}

// Looks for a stored release version and falls back to the file version. The object stays on the
// product key afterwards, or detached if that key does not exist, while m_keyPath and with it the
// bar state key remain unchanged.
bool CZELRegistry::GetReleaseVersion(const std::string& productName, const std::string& versionName,
                                     std::string* output, bool showMessage)
{
    // The machine-wide product key replaces this provider's key.
    OpenKeyPath(HKEY_LOCAL_MACHINE, "Software\\ZEL\\" + productName + "\\" + versionName, false);

    std::string text;
    if (m_store != nullptr)
        ReadOrDefault("Release Version", text, "");
    // A stored but empty text is treated like a missing one.
    if (text.empty()) {
        CFileVersion version;
        const std::string productVersion = version.GetProductVersion();
        if (!productVersion.empty()) {
            // The product version comes first, then the file version: "9.0" with no file version
            // gives "9.0.0000.00.00.0". Without a product version the text stays empty, even if a
            // file version exists.
            std::string fileVersion = version.GetFileVersion();
            if (fileVersion.empty())
                fileVersion = "0000.00.00.0";
            text = productVersion + "." + fileVersion;
        }
    }
    if (showMessage) {
        const std::string message = "Product: " + productName + "\nVersion: " + versionName +
                                    "\nProduct Release Version: " + (text.empty() ? "[NOT FOUND]" : text);
        Zel::ShowMessage(message, GetProgramName(true),
                         Zel::MB_OK | (text.empty() ? Zel::MB_ICONWARNING : Zel::MB_ICONINFORMATION));
    }
    // Written on failure too, so the caller gets an empty string and not its old content.
    if (output != nullptr)
        *output = text;
    return !text.empty();
}
