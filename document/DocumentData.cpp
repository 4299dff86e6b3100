/*
 * Defines the data object's defaulted constructor and destructor out of line.
 */
#include "document/DocumentData.h"

#include "foundation/settings/ProjectSettings.h"

CTamsoraDocData::CTamsoraDocData() = default;
CTamsoraDocData::~CTamsoraDocData() = default;
