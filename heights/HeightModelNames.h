/*
 * Supplies fixed texts as compile-time constants; nothing here runs or keeps state. Each view
 * covers a whole string literal, so its storage lasts for the entire program and its data() ends
 * in a null character, which is what lets a message serve as a printf format. Placeholders and the
 * arguments at the place of use have to change together, since a mismatch in number or type is
 * undefined behaviour in printf.
 */
#pragma once
// Names and texts of the geoid lines, river profiles and terrain-model
// projects: files, layers, unit names, lock states and messages (printf
// formats, arguments in the order of their placeholders).
#include <array>
#include <string_view>

namespace HeightModelNames {

// Geoid lines and river profiles.
inline constexpr std::string_view kCenterLine = "Center Line ";  // the trailing space belongs to it
inline constexpr std::string_view kLeftRight = "Left / Right";
inline constexpr std::string_view kRightLeft = "Right / Left";
// Written with a space, unlike the layer name kGeoidPointsLayer, so one cannot stand in for the
// other in a comparison.
inline constexpr std::string_view kGeoidPointsText = "GEOID POINTS";

// Terrain-model project files.
inline constexpr std::string_view kTemplateProject = "Template.pro";
inline constexpr std::string_view kEngineIniFile = "tmodwin.ini";
inline constexpr std::string_view kAttributeDefinitionFile = "DiveVarovuriDododiz.adf";

// Layers.
inline constexpr std::string_view kSurveyLinesLayer = "SURVEYLINES";
inline constexpr std::string_view kConvertedPlinesLayer = "CONVERTED PLINES";
inline constexpr std::string_view kGeoidPointsLayer = "GEOIDPOINTS";

// Unit names.
inline constexpr std::string_view kUnitMeters = "Meters";
inline constexpr std::string_view kUnitFeet = "Feet";
inline constexpr std::string_view kUnitUserDefined = "User-Defined";

// Lock states of a project file.
inline constexpr std::array<std::string_view, 8> kLockStates = {
    "No lock status information available",
    "Not locked",
    "Lock file cannot be opened",
    "Locked by local user",
    "Locked by another user",
    "Temporarily locked for reading by another process",
    "Temporarily locked for writing by another process",
    "Locked for Read",
};

// Messages.
inline constexpr std::string_view kMsgProjectNotFound = "Could not find or open project file %s\n";
// The second argument is a text, not a state number. An entry of kLockStates fits through data(),
// because each entry is a complete literal.
inline constexpr std::string_view kMsgProjectNotWritten = "Could not write project file %s\nLock Status: %s";
// Takes two strings and then an int: the file, the lock text and the numeric status.
inline constexpr std::string_view kMsgProjectNotOpened =
    "Could not open project file %s\n\nLock Status: %s\n\n(Check also maximum objects setting, if status (%d) is not "
    "zero)";
inline constexpr std::string_view kMsgNotCompressed = "Could not compress current project";
inline constexpr std::string_view kMsgLayerWillBeDeleted = "Layer %s will be deleted, inclusive all objects";
inline constexpr std::string_view kMsgLayerNotDeleted = "Could not delete layer %s";
inline constexpr std::string_view kMsgLayerNotLinked = "Could not link DTM layer %s";
inline constexpr std::string_view kMsgLayerNotFound =
    "Could not find layer %s\nPlease check or select another project file";
inline constexpr std::string_view kMsgTooFewObjects =
    "Could not find (enough) objects on layer %s\nPlease check or select another project file";
inline constexpr std::string_view kMsgAttributeFileMissing =
    "Could not find attribute definition file %s\nThis file should be located in the Velmo program folder";
// The path comes first and the int status second; the DGN message below keeps the same order.
inline constexpr std::string_view kMsgDxfNotWritten = "Could not write DXF file %s\n(Status %d)";
inline constexpr std::string_view kMsgDxfExported = "Successfully exported to DXF File %s";
inline constexpr std::string_view kMsgDgnNotWritten = "Could not write DGN file %s\n(Status %d)";
inline constexpr std::string_view kMsgDgnExported = "Successfully exported to DGN File %s";
// Has no placeholder, unlike kMsgLayerWillBeDeleted, because the layer is fixed and stays in place
// after it is emptied.
inline constexpr std::string_view kMsgLayerZeroCleared =
    "All objects on Layer 0 will be deleted\n(The layer itself can not be deleted)";
// The 2.5 MB limit is part of the text, so a different limit in the size check needs a new wording
// here too.
inline constexpr std::string_view kMsgLineDatabaseTooLarge =
    "The filesize of the selected linedatabase file %s\nis larger than the recommended maximum filesize (2.5 "
    "MB)\nSelect OK if you want to continue...";
// The argument order is int, string, int, int. Passing the layer name first would make printf
// treat a number as a pointer.
inline constexpr std::string_view kMsgCorruptSet =
    "Corrupted SET record (%d) on layer %s detected\nCan not find POINT (Cp %d/%d)\nSET will be removed";
inline constexpr std::string_view kMsgNoContextHandle = "Could not create a context handle to open a TM project file";
// Expects a string and then an int, as does the PLINE message that follows.
inline constexpr std::string_view kMsgRecordNotSet = "Current record %s (%d) is not a SET";
inline constexpr std::string_view kMsgRecordNotPline = "Current record %s (%d) is not a PLINE";
inline constexpr std::string_view kMsgNoPointBeforeRadius =
    "Can not insert a new control point just before a radius point";

}  // namespace HeightModelNames
