#pragma once
// The settings provider over the program's settings store (platform/
// SettingsStore.h), with the maker's key naming: "Software\ZEL", then the
// product folder, its version folder and the component folder, then the
// caller's section and sub-section.
#include "foundation/settings/SettingsProvider.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>

// The two roots: per-user settings and the read-only machine-wide settings.
inline constexpr Zel::SettingsRoot HKEY_CURRENT_USER = Zel::SettingsRoot::CurrentUser;
inline constexpr Zel::SettingsRoot HKEY_LOCAL_MACHINE = Zel::SettingsRoot::LocalMachine;

// Error codes of the key-tree deletion.
inline constexpr int32_t kSettingsErrorSuccess = 0;
inline constexpr int32_t kSettingsErrorNotFound = 2;
inline constexpr int32_t kSettingsErrorAccessDenied = 5;
inline constexpr int32_t kSettingsErrorBadKey = 1010;
inline constexpr int32_t kSettingsErrorCannotWrite = 1013;

// Key naming.
std::string GetProductFolderName(int32_t productType);      // "\Velmo", ... or ""
std::string GetProductVersionFolder(int32_t productType);   // "\8.0", ... or ""
std::string GetComponentFolderName(int32_t componentType);  // "\Core", ... or ""
// "Software\ZEL" + product, version and component folders + "\section" +
// "\subSection" (a null or empty section adds neither).
std::string BuildSettingsKeyPath(const char* section, const char* subSection, int32_t productType,
                                 int32_t componentType);
// "ZEL" + product, version and component folders.
std::string BuildRegistryKeyName(int32_t productType, int32_t componentType);

// Deletes `subKey` and everything below it; 0 or one of the error codes above
// (kSettingsErrorBadKey for an empty name).
int32_t DeleteRegistryKeyTree(Zel::SettingsRoot root, const std::string& subKey);
// Deletes, under the current user, the key BuildSettingsKeyPath gives for the
// section (no sub-section).
int32_t DeleteProductSettingsKey(const char* section, int32_t productType, int32_t componentType);
int32_t DeleteSettingsKeyTree(const char* section, const char* subSection, int32_t productType, int32_t componentType);

class CZELRegistry : public ISettingsProvider {
public:
    // No section: the key path itself.
    explicit CZELRegistry(int32_t productType = 0, int32_t componentType = 0,
                          Zel::SettingsRoot root = HKEY_CURRENT_USER, bool view32 = false);
    // With a section: the key path followed by "\Settings".
    CZELRegistry(const std::string& section, int32_t productType = 0, int32_t componentType = 0,
                 Zel::SettingsRoot root = HKEY_CURRENT_USER, bool view32 = false);
    CZELRegistry(const std::string& section, const std::string& subSection, int32_t productType = 0,
                 int32_t componentType = 0, Zel::SettingsRoot root = HKEY_CURRENT_USER, bool view32 = false);
    // A provider with no key open yet (see OpenKeyPath).
    struct NoKey {};
    explicit CZELRegistry(NoKey) {}
    ~CZELRegistry() override = default;

    CZELRegistry(const CZELRegistry&) = delete;
    CZELRegistry& operator=(const CZELRegistry&) = delete;

    // Builds the key path and opens the key for writing, a missing key being
    // created with the first value written (or, in a read-only store, opens an
    // existing key for reading only); true when a key is open. A null section
    // or sub-section stands for none. The 32-bit view flag has no effect here.
    bool Open(const char* section, const char* subSection, int32_t productType, int32_t componentType,
              Zel::SettingsRoot root, bool view32);
    bool IsOpen() const { return m_store != nullptr; }
    // Opens `keyPath` of `root` in place of the current key: for writing when
    // `create` is set and the root is writable (created with its first value),
    // else for reading when it exists. The section name stays as it was.
    bool OpenKeyPath(Zel::SettingsRoot root, const std::string& keyPath, bool create);
    // The key actually open (the key path, plus "\Settings" with a section).
    const std::string& OpenKey() const { return m_openKey; }

    virtual bool DeleteValue(const std::string& name);
    // Bar layouts are checked by the window itself when restored; always true.
    virtual bool VerifyBarState(IDockStateFrame& frame);

    // Opens "Software\ZEL\<product>\<version>" of the machine settings in
    // place of this provider's key and reads "Release Version"; when that is
    // empty, the program's own "ProductVersion.FileVersion". With `showMessage`
    // the result is shown in a message box. True when a text was found.
    bool GetReleaseVersion(const std::string& productName, const std::string& versionName, std::string* output,
                           bool showMessage);

    // ISettingsProvider
    bool Write(const std::string& name, const std::string& value) override;
    bool Write(const std::string& name, const char* value) override;
    bool Write(const std::string& name, bool value) override;
    bool Write(const std::string& name, int16_t value) override;
    bool WriteBinaryInt32(const std::string& name, int32_t value) override;
    bool WriteBinaryUInt32(const std::string& name, uint32_t value) override;
    bool Write(const std::string& name, const std::vector<uint8_t>& value) override;
    bool Write(const std::string& name, const void* data, uint32_t size) override;
    bool Write(const std::string& name, double value) override;
    bool Write(const std::string& name, float value) override;
    bool Write(const std::string& name, int32_t value) override;
    bool Write(const std::string& name, uint32_t value) override;
    bool Write(const std::string& name, uint8_t value) override;
    bool Write(const std::string& name, int8_t value) override;
    bool SaveBarState(IDockStateFrame& frame, const std::string& name) override;
    bool WriteWindowPlacement(WindowPlacementRecord& placement) override;
    bool WriteDisplaySettings(DisplaySettingsRecord& settings) override;

    bool ReadOrDefault(const std::string& name, bool& value, bool defaultValue) override;
    bool ReadOrDefault(const std::string& name, int16_t& value, int16_t defaultValue) override;
    bool ReadOrDefault(const std::string& name, std::string& value, const char* defaultValue) override;
    bool ReadOrDefault(const std::string& name, double& value, double defaultValue) override;
    bool ReadOrDefault(const std::string& name, float& value, float defaultValue) override;
    bool ReadOrDefault(const std::string& name, int32_t& value, int32_t defaultValue) override;
    bool ReadOrDefault(const std::string& name, uint32_t& value, uint32_t defaultValue) override;
    bool ReadOrDefault(const std::string& name, uint8_t& value, uint8_t defaultValue) override;
    bool ReadOrDefault(const std::string& name, int8_t& value, int8_t defaultValue) override;

    bool Read(const std::string& name, bool& value) override;
    bool Read(const std::string& name, int16_t& value) override;
    bool ReadBinaryInt32(const std::string& name, int32_t& value) override;
    bool Read(const std::string& name, std::vector<uint8_t>& value) override;
    bool Read(const std::string& name, void* buffer, uint32_t size) override;
    bool Read(const std::string& name, std::string& value) override;
    bool Read(const std::string& name, double& value) override;
    bool Read(const std::string& name, float& value) override;
    bool ReadBinaryUInt32(const std::string& name, uint32_t& value) override;
    bool Read(const std::string& name, int32_t& value) override;
    bool Read(const std::string& name, uint32_t& value) override;
    bool Read(const std::string& name, uint8_t& value) override;
    bool Read(const std::string& name, int8_t& value) override;
    bool LoadBarState(IDockStateFrame& frame, const std::string& name) override;
    bool ReadWindowPlacement(WindowPlacementRecord& placement) override;
    bool ReadDisplaySettings(DisplaySettingsRecord& settings) override;

    std::string GetSectionName() override;
    bool DeleteKeyTree(const std::string& keyName) override;

private:
    bool WriteValue(const std::string& name, Zel::SettingsType type, const void* data, std::size_t size);
    // Reads the raw bytes of a value of at most `size` bytes into `buffer`.
    bool ReadRaw(const std::string& name, void* buffer, std::size_t size);
    template <typename T>
    bool ReadFixed(const std::string& name, T& value);
    template <typename T>
    bool WriteFixed(const std::string& name, Zel::SettingsType type, T value);
    std::string BarStateKey(const std::string& name) const;

    Zel::SettingsStore* m_store = nullptr;  // null when no key is open
    bool m_writable = false;
    bool m_createOnWrite = false;  // the key was missing when opened
    std::string m_openKey;
    std::string m_keyPath;
    std::string m_subSection;
    std::string m_section;
    int32_t m_productType = 0;
    int32_t m_componentType = 0;
};
