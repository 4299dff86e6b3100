#pragma once
// Version strings of the running program (generated at configure time), in
// the shape of a version resource: string fields under translations such as
// "040904B0" (language and code page as eight hex digits).
#include <map>
#include <string>

// String fields by translation, then by field name.
using VersionStringTable = std::map<std::string, std::map<std::string, std::string>>;

// The running program's version strings, under the translation "040904B0".
VersionStringTable ProgramVersionStrings();
// The version strings of `path`: the program's own when `path` is the
// running program, else none (other files carry no version strings here).
VersionStringTable VersionStringsOfFile(const std::string& path);

class CFileVersion {
public:
    // The running program's version strings.
    CFileVersion();
    // The version strings of a file, looked up under two translations in order.
    CFileVersion(const char* filePath, const char* firstTranslation = "040904B0",
                 const char* secondTranslation = "040904E4");
    // Over a given table (for readers of other version sources).
    CFileVersion(VersionStringTable table, const char* firstTranslation, const char* secondTranslation);

    std::string GetComments() { return GetString("Comments"); }
    std::string GetCompanyName() { return GetString("CompanyName"); }
    std::string GetFileDescription() { return GetString("FileDescription"); }
    std::string GetFileVersion() { return GetString("FileVersion"); }
    std::string GetLegalCopyright() { return GetString("LegalCopyright"); }
    std::string GetLegalTrademarks() { return GetString("LegalTrademarks"); }
    std::string GetOriginalFilename() { return GetString("OriginalFilename"); }
    std::string GetPrivateBuild() { return GetString("PrivateBuild"); }
    std::string GetProductName() { return GetString("ProductName"); }
    std::string GetProductVersion() { return GetString("ProductVersion"); }
    std::string GetSpecialBuild() { return GetString("SpecialBuild"); }

    // The field under the first translation that has it; when that is the
    // second one, later look-ups try only it. Empty when none has it.
    std::string GetString(const std::string& field);

    int TranslationCount() const { return m_translationCount; }

private:
    VersionStringTable m_table;
    int m_translationCount = 2;
    std::string m_translations[2];
};

// Version strings of a file, always looked up under "040904B0".
class VersionInfoReader {
public:
    // Reads the strings of `path` when that file exists, else the running
    // program's; returns whether strings were found.
    bool Load(const std::string& path);
    bool IsLoaded() const { return m_loaded; }
    // True with the text when the field is present.
    bool GetString(const std::string& field, std::string& value) const;

private:
    std::string m_path;
    bool m_loaded = false;
    VersionStringTable m_table;
};

// The running program's file name ("Unknown" when it cannot be read),
// optionally without its extension.
std::string GetProgramName(bool removeExtension);
