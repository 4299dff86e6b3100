#include "system-editors/HeightModelChecks.h"

#include "document/TamsoraDoc.h"

namespace Zel::SystemEditors {

std::string HeightModelDatumRefusal(const CTamsoraDoc& doc, std::int32_t code)
{
    const std::int32_t model = code == 999 ? 900 : code == 1999 ? 1900 : code;
    if (model <= 0 || model == 1000)
        return {};
    switch (doc.Catalogue().GeoidModelFileDatum(model)) {
    case 1: return doc.HasGrs80Datum(1) ? std::string() : kContinentalModelMessage;
    case 2: return doc.HasWgs84Datum(1) ? std::string() : kWgs84ModelMessage;
    default: return {};
    }
}

}  // namespace Zel::SystemEditors
