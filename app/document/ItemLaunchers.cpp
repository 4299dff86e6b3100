// Launchers of the general settings, the UTC-to-GPS correction, velocity
// profiles, links and reference stations.
#include "app/document/TamsoraDoc.h"

void CTamsoraDoc::EditGeneral() {}
void CTamsoraDoc::EditUtcToGpsCorrection(int, int) {}
int CTamsoraDoc::EditVelocityProfile(int, int) { return -1; }
int CTamsoraDoc::EditLink(int, int) { return -1; }
int CTamsoraDoc::EditReferenceStation(int, int) { return -1; }
