/*
 * Answers questions about shift methods and shift ids from fixed number tables, without state or
 * catalogue access. Some functions take a method code and others a shift id, two separate
 * numberings that must not be mixed up.
 */
#include "geodesy/ShiftMethods.h"

std::string GetShiftMethodShortName(std::int32_t method)
{
    switch (method) {
    case 0:
    case 20: return "7-Parameter";
    case 1: return "North Sea";
    case 2: return "NADCON";
    case 3: return "HARN";
    case 4:
    case 5:
    case 8:
    case 9:
    case 19: return "RDNAPTRANS";
    case 6: return "OSTN02";
    case 7: return "OSI/OSNI";
    case 10:
    case 30: return "10-Parameter";
    case 11: return "Molodensky";
    case 12: return "NTv2 Shift";
    case 13:
    case 15: return "Grid Shift";
    case 14: return "GR3D Shift";
    case 16: return "OSTN15";
    case 8900: return "Meridian";
    // Codes without a name, such as 17, give an empty string.
    default: return {};
    }
}

std::int32_t GetShiftMethodParameterCount(std::int32_t method)
{
    switch (method) {
    case 2:
    case 3:
    case 12:
    case 13:
    case 14:
    case 15: return 0;
    case 4:
    case 5:
    case 8:
    case 10:
    case 30: return 10;
    case 11: return 3;
    case 8900: return 1;
    // Also the answer for unknown codes, so 7 does not prove that a method exists.
    default: return 7;
    }
}

bool IsHarnOrMeridianShiftMethod(std::int32_t method) { return method == 3 || method == 8900; }

// Leaves out 3, 8900 and 15, which the predicates before and after this one cover; each method
// with a short name satisfies exactly one of the three.
bool IsCommonShiftMethod(std::int32_t method)
{
    return (method >= 0 && method <= 2) || (method >= 4 && method <= 14) || method == 16 || method == 19 ||
           method == 20 || method == 30;
}

bool IsCorrectionGridShiftMethod(std::int32_t method) { return method == 15; }

bool IsHelmertShiftMethod(std::int32_t method) { return method == 0 || method == 10 || method == 20 || method == 30; }

bool IsMeridianShiftMethod(std::int32_t method) { return method == 8900; }

// 20 and 30 share name and parameter count with 0 and 10, so only this test separates them.
bool IsTimeDependentShiftMethod(std::int32_t method) { return method == 20 || method == 30; }

bool IsGreenwichMeridianShift(std::int32_t method, std::int32_t shiftId) { return method == 8900 && shiftId == 8901; }

bool IsBuiltInShiftCode(std::int32_t shiftId)
{
    switch (shiftId) {
    case 0:
    case 1:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 58:
    case 59:
    case 60:
    case 61:
    case 100:
    case 101:
    case 157:
    case 158:
    case 159:
    case 201: return true;
    default: return false;
    }
}

// Judges the id alone, both ends included; 8900 is the method code and not an id in this range.
bool IsMeridianShiftId(std::int32_t shiftId) { return shiftId >= 8901 && shiftId <= 8920; }
