#pragma once
// Queries over a block file through its header records, history and recorded
// data: the template part copied to another file, a history entry added to a
// closed database, survey unit and version, and the time ranges of recorded data.
#include <cstdint>
#include <functional>
#include <string>

#include "database/codecs/ZelFile.h"
#include "foundation/text/ZelTime.h"

class CHdrList;

// Writes this file's header list, system definitions and a history restarted with one
// save entry to `destination`; returns the number of blocks written (3), 0 without one.
std::int32_t CopyTemplateBlocksTo(CZELFile& source, CZELFile* destination, int headerReadMode = 0,
                                  bool clearLinks = false);
// Opens `path`, stamps the history slot of `action` and closes it. A file that does not
// exist, cannot be opened for writing, or is read-only is left alone.
void AddHistoryEntry(const std::string& path, std::int32_t action, std::int32_t key);
// The survey unit name of the database at `path` (unit 1 when it has none); empty when
// the file cannot be read.
void ReadSurveyUnitName(std::string& name, const std::string& path);
std::int32_t GetDatabaseVersion(CZELFile& file);
std::string GetDatabaseVersionText(CZELFile& file);
double GetRecordingDuration(CZELFile& file);
double GetRecordingDuration(const CHdrList& header);

// Time ranges of recorded data, as calendar times (zero when not found). A chain that
// links backwards or to itself ends the walk and the query reports false.
bool GetFixEventTimeRange(CZELFile& file, std::int32_t& firstNumber, SYSTEMTIME& firstTime, std::int32_t& lastNumber,
                          SYSTEMTIME& lastTime);
bool GetNodeEventTimeRange(CZELFile& file, SYSTEMTIME& firstTime, SYSTEMTIME& lastTime);
bool GetObservationTimeRange(CZELFile& file, const CHdrList& header, std::int32_t& firstNumber, SYSTEMTIME& firstTime,
                             std::int32_t& lastNumber, SYSTEMTIME& lastTime);
bool GetEventTimeRange(CZELFile& file, const CHdrList& header, SYSTEMTIME& firstTime, SYSTEMTIME& lastTime);

// A listing of the blocks and the history, one line per call of `sink`.
void DumpBlockFile(CZELFile& file, const std::function<void(const std::string&)>& sink);
