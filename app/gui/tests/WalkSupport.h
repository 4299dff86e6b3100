#pragma once
// Steps the walks through the real main window share: pressing a dialog's OK as a
// user does, finding a control of a wizard sheet that the user can reach, giving a
// network driver its port, and the geodesy of a template set up as the geodesy
// library writes it.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "controls/wizard/SheetHarness.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"

namespace Zel::TestSupport {

// Presses a dialog's OK button as a user does (accepts it when it has none).
inline void PressOk(QDialog& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
    dialog.accept();
}

// A control of the active page (else anywhere in the sheet) that the user can reach.
template <typename W>
W* Usable(Zel::Controls::SheetHarness& h, const QString& name)
{
    auto* w = h.control<W>(name);
    return w && w->isEnabled() && w->isVisibleTo(&h.sheet()) ? w : nullptr;
}

// A network driver comes without its port: the definition page's port field,
// where the type has one, is given a valid port of its own.
inline void GiveNetworkPort(Zel::Controls::SheetHarness& h, int type)
{
    if (auto* port = Usable<QLineEdit>(h, "ipPort"); port && port->text().toInt() == 0)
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
