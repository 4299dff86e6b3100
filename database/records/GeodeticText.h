#pragma once
// The geodetic set-up of a template as one WKT text kept in the database (a
// blob named by header record 272), and its conversion to and from the typed
// geodetic header records through the geodesy library.
#include <cstdint>
#include <string>
#include <vector>

#include "database/records/GeodesyServices.h"

class CHdrList;

// Header record ids the export collects.
extern const std::int32_t kGeodeticExportIds[20];

// Reads `text` into header records. False for an empty or unreadable text (the list
// is then unchanged). When the geodesy library cannot convert the text into records,
// the text itself is stored as the list's geodetic definition text.
bool ImportGeodeticText(CHdrList& header, bool resetReferences, const std::string& text);
// Writes the geodetic records as text and stores it as a new geodetic definition text.
// When the library cannot write the records as text, the stored text is kept.
bool ExportGeodeticText(CHdrList& header, std::string& text);
bool EnsureGeodeticText(CHdrList& header);
bool IsHeightLevelCommitted(const CHdrList& header);
std::uint8_t* CommitHeightLevel(CHdrList& header);
bool ReimportGeodeticText(CHdrList& header, bool resetReferences);
// Deletes the geodetic header records (kGeodeticHeaderRecordIds) other than the height
// levels, then adds `records`; new height levels are merged into the existing record.
void ReplaceGeodeticRecords(CHdrList& header, const GeodeticRecordMap& records);
