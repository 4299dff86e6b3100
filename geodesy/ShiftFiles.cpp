/*
 * Works out which data files a datum shift needs and whether they can be found. A shift id is
 * looked up in the catalogue, its method and file entry give zero, one or two file names, and the
 * check resolves those names into result bits and an optional warning text. The check overloads
 * that take an id end in the one that takes a method and names, which holds the actual rules. The
 * name lookups at the end answer an unknown id with an empty string.
 */
#include "geodesy/ShiftFiles.h"

#include "foundation/text/Log.h"
#include "geodesy/GeodeticMessages.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "geodesy/ShiftMethods.h"

int GetFixedShiftFiles(std::int32_t method, std::string& first, std::string& second)
{
    switch (method) {
    case 4:
    case 5:
    case 8:
        first = "RDNAPTRANSX2C.grd";
        second = "RDNAPTRANSY2C.grd";
        return 2;
    case 6:
        first = "OSTN02E.BIN";
        second = "OSTN02N.BIN";
        return 2;
    case 16:
        first = "OSTN15E.BIN";
        second = "OSTN15N.BIN";
        return 2;
    default: return 0;
    }
}

int GetRequiredShiftFiles(CShiftList& shifts, std::int32_t shiftId, std::int32_t& method, std::string& first,
                          std::string& second)
{
    // Cleared first because GetFixedShiftFiles leaves the names alone when a method has no fixed
    // files; otherwise the caller's old text would survive a return of 0.
    first.clear();
    second.clear();
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    if (!info) {
        method = -1;
        return -1;
    }
    method = info->method;
    // Fixed names win over the catalogue's file entry, so method 6 yields its OSTN02 pair even
    // when that entry is empty.
    if (GetFixedShiftFiles(method, first, second) == 2)
        return 2;
    if (method == ShiftMethod::kMeridian || info->file.empty())
        return 0;
    switch (method) {
    case 2:
    case 3:
        first = info->file + ".las";
        second = info->file + ".los";
        return 2;
    case 12: first = ContainsNoCase(info->file, ".gsb") ? info->file : info->file + ".gsb"; return 1;
    case 13:
    case 15:
        first = info->file + "E.bin";
        second = info->file + "N.bin";
        return 2;
    default: first = info->file; return 1;
    }
}

int CheckShiftFiles(std::int32_t method, const std::string& first, const std::string& second, int mode,
                    std::string& message)
{
    message.clear();
    // Stays 0 when both names are empty, since such a method has no file to find.
    int result = 0;
    if (method == -1) {
        if (mode != 0)
            message += GetGeodeticMessage(43024) + "\n";
        result = ShiftFileCheck::kUnknownShift;
    } else if (!first.empty() && !second.empty()) {
        // One missing file of a pair is enough to fail, and the warning then names both.
        if (ResolveDataFile(first).empty() || ResolveDataFile(second).empty()) {
            if (mode != 0)
                message += FormatGeodeticMessage(43005, {GetShiftMethodShortName(method), FileNameOfPath(first),
                                                         FileNameOfPath(second)}) +
                           "\n";
            result = ShiftFileCheck::kFilesMissing;
        }
    } else if (!first.empty()) {
        if (ResolveDataFile(first).empty()) {
            if (mode != 0)
                message += FormatGeodeticMessage(43004, {FileNameOfPath(first)}) + "\n";
            result = ShiftFileCheck::kFilesMissing;
        }
    }
    // The closing text joins only a warning already present, so a passed check, or mode 0, leaves
    // the message empty.
    if (!message.empty()) {
        message += "\n" + GetGeodeticMessage(43000);
        if (mode == 1)
            ZLog::LogMessage(ZLog::Error, "%s", message.c_str());
    }
    return result;
}

int CheckShiftFiles(CShiftList& shifts, std::int32_t shiftId, int mode, std::string* message)
{
    std::string text;
    int result = 0;
    // Ids of zero or below pass with 0 instead of being reported as unknown.
    if (shiftId > 0) {
        std::int32_t method = -1;
        std::string first, second;
        GetRequiredShiftFiles(shifts, shiftId, method, first, second);
        result = CheckShiftFiles(method, first, second, mode, text);
    }
    if (message)
        *message = text;
    return result;
}

int CheckShiftFiles(std::int32_t shiftId, int mode, std::string* message)
{
    // The catalogue is loaded anew on each call; for many ids, load one list and use the overload
    // that takes it.
    CShiftList shifts;
    shifts.Load();
    return CheckShiftFiles(shifts, shiftId, mode, message);
}

std::string GetShiftName(CShiftList& shifts, std::int32_t shiftId)
{
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    return info ? info->name : std::string();
}

std::string GetShiftFileName(CShiftList& shifts, std::int32_t shiftId)
{
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    return info ? info->file : std::string();
}

std::string GetShiftCaption(CShiftList& shifts, std::int32_t shiftId, std::int32_t method, bool nameWanted)
{
    if (method == ShiftMethod::kMeridian || nameWanted)
        return GetShiftName(shifts, shiftId);
    return GetShiftMethodShortName(method);
}
