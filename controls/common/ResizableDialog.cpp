/*
 * Keeps a dialog's rectangle in a settings store between runs. The store is set by one of the two
 * setters, and saveWindowRect makes one from m_section if there is none. done() saves as the
 * dialog ends, and restoreWindowRect applies the stored rectangle, checked against the present
 * screens.
 */
#include "controls/common/ResizableDialog.h"

#include "controls/core/DialogPlacement.h"
#include "foundation/settings/Registry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
// ScreenRect has exclusive right and bottom edges, while QRect::right() is left + width - 1: left
// 0 and width 100 give 100 here, not 99.
ScreenRect ToScreenRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
}  // namespace

ResizableDialog::ResizableDialog(QWidget* parent) : EntryDialog(parent) { setSizeGripEnabled(true); }

ResizableDialog::~ResizableDialog() = default;

void ResizableDialog::setPlacementRegistryKey(int productKind, int moduleGroup, const std::string& section)
{
    m_section = section;
    m_settings = std::make_unique<CZELRegistry>(QCoreApplication::applicationName().toStdString(), section, productKind,
                                                moduleGroup);
}

void ResizableDialog::setPlacementSettings(std::unique_ptr<ISettingsProvider> settings)
{
    m_settings = std::move(settings);
}

void ResizableDialog::ensureSettings()
{
    if (!m_settings)
        m_settings = std::make_unique<CZELRegistry>(QCoreApplication::applicationName().toStdString(), m_section);
}

bool ResizableDialog::restoreWindowRect()
{
    std::vector<ScreenRect> monitors;
    for (const QScreen* s : QGuiApplication::screens())
        monitors.push_back(ToScreenRect(s->availableGeometry()));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect p = primary ? primary->geometry() : QRect(0, 0, 1024, 768);
    const auto restored = Zel::Controls::RestoreDialogRect(m_settings.get(), monitors, p.width(), p.height());
    if (restored.moveTo) {
        const ScreenRect& r = *restored.moveTo;
        setGeometry(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    return restored.found;
}

void ResizableDialog::saveWindowRect()
{
    // A dialog that was never shown or created has no real position to store.
    if (!isVisible() && !testAttribute(Qt::WA_WState_Created))
        return;
    ensureSettings();
    Zel::Controls::SaveDialogRect(*m_settings, ToScreenRect(geometry()), isMinimized() || isMaximized());
}

void ResizableDialog::done(int result)
{
    // Saved first, as the base class hides the dialog.
    saveWindowRect();
    QDialog::done(result);
}
