#pragma once
// What a resizable dialog left in the settings: the rectangle stored under the application's
// name, `section`, product kind and module group, read back by the dialogs' own restore rule.
#include <QCoreApplication>
#include <QRect>

#include <optional>
#include <string>

#include "controls/core/DialogPlacement.h"
#include "foundation/settings/Registry.h"

inline std::optional<QRect> StoredDialogRect(const std::string& section, int productKind, int moduleGroup)
{
    CZELRegistry key(QCoreApplication::applicationName().toStdString(), section, productKind, moduleGroup);
    const std::vector<ScreenRect> everywhere{{-100000, -100000, 100000, 100000}};
    const auto stored = Zel::Controls::RestoreDialogRect(&key, everywhere, 100000, 100000);
    if (!stored.found || !stored.moveTo)
        return std::nullopt;
    const ScreenRect& r = *stored.moveTo;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
