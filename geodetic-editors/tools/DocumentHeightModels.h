#pragma once
// The height models of the editors: the geoid model catalogue, with picked
// model files also looked for in the document's project folders.
#include "geodetic-editors/tools-core/GeoidCatalogueModels.h"

struct TemplateModel;

namespace Zel::GeodeticTools {

// The geoid folders of the document's project (the defaults without project settings).
GeoidModelFolders DocumentGeoidFolders(const TemplateModel& doc);

class DocumentHeightModels : public GeoidCatalogueModels {
public:
    explicit DocumentHeightModels(const TemplateModel& doc) : GeoidCatalogueModels(DocumentGeoidFolders(doc)) {}
};

}  // namespace Zel::GeodeticTools
