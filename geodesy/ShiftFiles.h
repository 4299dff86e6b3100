#pragma once
// The files a datum shift needs and the check that they can be found.
#include <cstdint>
#include <string>

class CShiftList;

namespace ShiftFileCheck {
inline constexpr int kUnknownShift = 32;
inline constexpr int kFilesMissing = 512;
}  // namespace ShiftFileCheck

// Number of files (0, 1, 2); -1 (method -1, names empty) when the id is not in the catalogue.
int GetRequiredShiftFiles(CShiftList& shifts, std::int32_t shiftId, std::int32_t& method, std::string& first,
                          std::string& second);
// 2 with the fixed names of methods 4, 5, 8, 6 and 16; 0 (names untouched) otherwise.
int GetFixedShiftFiles(std::int32_t method, std::string& first, std::string& second);

// Result bits of the check; `message` receives the warning text (modes 1 and 2;
// mode 1 also logs it as an error).
int CheckShiftFiles(CShiftList& shifts, std::int32_t shiftId, int mode, std::string* message = nullptr);
// The check of given files (method -1: not in the catalogue).
int CheckShiftFiles(std::int32_t method, const std::string& first, const std::string& second, int mode,
                    std::string& message);
// Over the shipped catalogue.
int CheckShiftFiles(std::int32_t shiftId, int mode, std::string* message = nullptr);

std::string GetShiftName(CShiftList& shifts, std::int32_t shiftId);
std::string GetShiftFileName(CShiftList& shifts, std::int32_t shiftId);
std::string GetShiftCaption(CShiftList& shifts, std::int32_t shiftId, std::int32_t method, bool nameWanted);
