/*
 * Leaves both lists as they are, whatever the catalogue holds.
 */
#include "database/file/CatalogueSystemsUpdater.h"

bool UpdateSystemsFromDriverCatalogue(CHdrList&, CSysDefList&, const IDriverCatalogue&) { return false; }
