#pragma once
// Bringing the system definitions of system type 18 up to date with the driver
// catalogue when a whole database is read with a catalogue bound. The program
// binds none (the document reads templates with its own reader), so nothing is
// changed here.

class CHdrList;
class CSysDefList;
class IDriverCatalogue;

// False: nothing is changed.
bool UpdateSystemsFromDriverCatalogue(CHdrList& header, CSysDefList& systems, const IDriverCatalogue& catalogue);
