#pragma once
// What the database needs of the application's document: bringing the system
// definitions of system type 18 up to date with the driver catalogue when a
// whole database is read. The document installs its own updater; without one
// nothing is changed.
#include <functional>

class CHdrList;
class CSysDefList;
class IDriverCatalogue;

using SystemsFromCatalogueUpdater = std::function<bool(CHdrList&, CSysDefList&, const IDriverCatalogue&)>;

// Runs the installed updater; false when none is installed.
bool UpdateSystemsFromDriverCatalogue(CHdrList& header, CSysDefList& systems, const IDriverCatalogue& catalogue);
