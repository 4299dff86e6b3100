#include "foundation/settings/FileVersion.h"

#include "platform/Folders.h"
#include "tamsora/Version.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr const char* kDefaultTranslation = "040904B0";

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}
}  // namespace

VersionStringTable ProgramVersionStrings()
{
    VersionStringTable table;
    auto& strings = table[kDefaultTranslation];
    strings["CompanyName"] = TAMSORA_COMPANY_NAME;
    strings["FileDescription"] = TAMSORA_FILE_DESCRIPTION;
    strings["FileVersion"] = TAMSORA_FILE_VERSION;
    strings["LegalCopyright"] = TAMSORA_LEGAL_COPYRIGHT;
    strings["OriginalFilename"] = TAMSORA_ORIGINAL_FILENAME;
    strings["ProductName"] = TAMSORA_PRODUCT_NAME;
    strings["ProductVersion"] = TAMSORA_PRODUCT_VERSION;
    return table;
}

VersionStringTable VersionStringsOfFile(const std::string& path)
{
    if (SameFile(path, Zel::ExecutablePath()))
        return ProgramVersionStrings();
    return {};
}

CFileVersion::CFileVersion() : CFileVersion(ProgramVersionStrings(), "040904B0", "040904E4") {}

CFileVersion::CFileVersion(const char* filePath, const char* firstTranslation, const char* secondTranslation)
    : CFileVersion(VersionStringsOfFile(filePath != nullptr ? filePath : ""), firstTranslation, secondTranslation)
{
}

CFileVersion::CFileVersion(VersionStringTable table, const char* firstTranslation, const char* secondTranslation)
    : m_table(std::move(table))
{
    m_translations[0] = firstTranslation != nullptr ? firstTranslation : "";
    m_translations[1] = secondTranslation != nullptr ? secondTranslation : "";
}

std::string CFileVersion::GetString(const std::string& field)
{
    for (int i = 0; i < m_translationCount; ++i) {
        const auto table = m_table.find(m_translations[i]);
        if (table == m_table.end())
            continue;
        const auto value = table->second.find(field);
        if (value == table->second.end())
            continue;
        if (i == 1) {
            // The second translation answered: from now on it is the only one.
            m_translations[0] = m_translations[1];
            m_translationCount = 1;
        }
        return value->second;
    }
    return {};
}

bool VersionInfoReader::Load(const std::string& path)
{
    m_table.clear();
    std::error_code ec;
    m_path = (!path.empty() && std::filesystem::exists(path, ec)) ? path : Zel::ExecutablePath();
    m_table = VersionStringsOfFile(m_path);
    m_loaded = !m_table.empty();
    return m_loaded;
}

bool VersionInfoReader::GetString(const std::string& field, std::string& value) const
{
    value.clear();
    if (!m_loaded)
        return false;
    const auto table = m_table.find(kDefaultTranslation);
    if (table == m_table.end())
        return false;
    const auto it = table->second.find(field);
    if (it == table->second.end())
        return false;
    value = it->second;
    return true;
}

std::string GetProgramName(bool removeExtension)
{
    std::string path = Zel::ExecutablePath();
    std::string name = path.substr(path.rfind('/') + 1);
    if (removeExtension) {
        const auto dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
    }
    return name.empty() ? "Unknown" : name;
}
