#pragma once
// Questions about the machine and the running program, and starting other
// programs (from an argument vector, never through a shell).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The extended operating-system version record (156 bytes when stored).
struct OsVersionInfo {
    uint32_t size = 0;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
    char servicePack[128] = {};
    uint16_t servicePackMajor = 0;
    uint16_t servicePackMinor = 0;
    uint16_t suiteMask = 0;
    uint8_t productType = 0;
    uint8_t reserved = 0;
};
inline constexpr uint32_t kOsVersionInfoSize = 156;
// The platform id this program fills in on Linux (no Windows platform uses it).
inline constexpr uint32_t kPlatformIdLinux = 0x4C;
inline constexpr uint8_t kProductTypeWorkstation = 1;

// Little-endian 156-byte image of the record and its reading.
std::vector<uint8_t> EncodeOsVersionInfo(const OsVersionInfo& info);
OsVersionInfo DecodeOsVersionInfo(const uint8_t* bytes);

// Fills the record from the kernel (uname: major, minor and patch of its
// release as version and build) and /etc/os-release (the system's pretty
// name in `servicePack`); a failure leaves the record zero.
void GetOsVersionInfo(OsVersionInfo& info);
// The Windows version code of a record (310, 400, ..., 1000, 1001; 0 when
// not a Windows record) and its name ("Unknown" for other codes).
int32_t GetWindowsVersionCode(const OsVersionInfo& info);
std::string GetWindowsVersionNameOfCode(int32_t code);
std::string GetWindowsVersionName(const OsVersionInfo& info);
// "major.minor.build".
std::string GetWindowsVersionNumber(const OsVersionInfo& info);
// The running system's name: PRETTY_NAME of /etc/os-release, else the
// kernel's name ("Linux").
std::string GetOsName();

// The user's interface language as a Windows language id (primary language
// in the low ten bits), from LC_ALL, LC_MESSAGES or LANG; 9 (English) when
// none names a language.
uint16_t GetUserInterfaceLanguage();
// The language id for a locale name such as "de_DE.UTF-8" (9 when unknown).
uint16_t LanguageIdOfLocaleName(const std::string& locale);

// The value of an environment variable; empty when the name is empty or unset.
std::string GetEnvironmentString(const std::string& name);
// The running program's file name, with or without its extension.
std::string GetProgramFileName(bool keepExtension);
// The running program's full path; with the flag only its folder with a
// trailing "/".
std::string GetProgramPath(bool folderOnly);
// The program's arguments (after its name), as the kernel holds them.
std::vector<std::string> GetCommandLineArguments();
// The argument part of a Windows command line, by its quoting rules (used
// for command lines that come from Windows programs).
std::string ExtractCommandLineArguments(const std::string& commandLine);

struct ScreenRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};
// Keeps a rectangle on the screens: unchanged when its top-left corner lies
// on one of `monitors`; otherwise moved (size kept) so that it starts at 0 or
// ends at the primary screen's width or height.
void KeepRectOnScreen(ScreenRect& rect, const std::vector<ScreenRect>& monitors, int32_t primaryWidth,
                      int32_t primaryHeight);
ScreenRect KeepRectOnScreenCopy(const ScreenRect& rect, const std::vector<ScreenRect>& monitors, int32_t primaryWidth,
                                int32_t primaryHeight);

// Starts a program with its arguments and the given environment ("NAME=value"
// entries; empty: the caller's); returns its process id, or -1. The caller
// reaps it (Zel::WaitForProcess in platform/Process.h).
int32_t StartProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {});

// True for the superuser and members of the administrators' groups ("sudo",
// "wheel", "admin"); a failure to read the groups raises std::system_error.
bool IsUserAdministrator();

enum eCmdLineParamKey : int32_t {
    kCmdLineMode = 0,
    kCmdLineDatabase = 1,
    kCmdLineProjectSettings = 2,
    kCmdLineExportFormat = 3,
};
// "mode", "database", "project-settings", "export-format".
std::string CmdLineParamName(eCmdLineParamKey key);
// --name="value" for every entry, in ascending order of name, each followed
// by a blank; a quote in a name or value raises std::invalid_argument.
std::string BuildCommandLineParams(const std::map<eCmdLineParamKey, std::string>& params);
// Reads --name=value and --name="value" entries; the first of a name wins;
// an unknown name raises std::invalid_argument.
void ParseCommandLineParams(const std::string& text, std::map<eCmdLineParamKey, std::string>& params);
