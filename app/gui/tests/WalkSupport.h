#pragma once
// Steps the walks through the real main window share beside ProgramWalk.h: giving a
// network driver its port, and the geodesy of a template set up as the geodesy
// library writes it.
#include <QLineEdit>
#include <QString>

#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardSheet.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"

namespace Zel::TestSupport {

// A network driver comes without its port: the definition page's port field,
// where the type has one, is given a valid port of its own.
inline void GiveNetworkPort(Zel::Controls::SheetHarness& h, int type)
{
    auto* port = h.control<QLineEdit>("ipPort");
    if (port && port->isEnabled() && port->isVisibleTo(&h.sheet()) && port->text().toInt() == 0)
        h.setText("ipPort", QString::number(5000 + type));
}

// WGS 84 / UTM zone 31N in metres, without a vertical datum.
inline Zel::geo2::db::geodetic_records Utm31GeodeticRecords()
{
    using namespace Zel::geo2::db;
    geodetic_records r;
    r.user_unit = user_unit_record{"meter", 1.0};
    r.datums = {datum_record{1, "WGS 84", "WGS 84", 8901, 8900, 6378137.0, 1.0, 298.257223563}};
    r.projection = projection_record{1, 1.0, "Universal Transverse Mercator (North Hemisphere)", 0, 0};
    r.transverse_mercator = transverse_mercator_record{31, 0.0, 3.0, 0.0, 500000.0, 0.9996};
    r.height = height_record::without_vertical_datum(0);
    return r;
}

}  // namespace Zel::TestSupport
