/*
 * Moves the outline page's view settings between an OutlinePageSettings value and a settings
 * provider. Loading starts from the struct's defaults and replaces a value only by what the store
 * yields, and saving writes the same names back. With a null provider, loading gives the defaults
 * and saving does nothing.
 */
#include "object-editors/core/OutlinePageSettings.h"

#include <cstdint>

#include "foundation/settings/SettingsProvider.h"

namespace Zel::ObjectEditors {

namespace {

bool ReadFlag(ISettingsProvider& store, const char* name, bool fallback)
{
    // The same variable is passed as default and as result, so a missing entry comes back as the
    // fallback. Any nonzero number counts as true.
    std::int32_t value = fallback ? 1 : 0;
    store.ReadOrDefault(name, value, value);
    return value != 0;
}

}  // namespace

OutlinePageSettings LoadOutlinePageSettings(ISettingsProvider* store)
{
    OutlinePageSettings s;
    if (!store)
        return s;
    std::int32_t version = 0;
    store->Read("Version", version);
    s.autoZoom = ReadFlag(*store, "AutoZoom", s.autoZoom);
    s.showCoG = ReadFlag(*store, "ShowCoG", s.showCoG);
    s.showNodes = ReadFlag(*store, "ShowNodes", s.showNodes);
    std::int32_t view = s.viewMode;
    store->ReadOrDefault("ViewMode", view, view);
    // The stored number is checked before use, so viewMode only ever takes one of the three known
    // views.
    if (view == Zel::Objects::ViewTop || view == Zel::Objects::ViewStarboard || view == Zel::Objects::ViewAft)
        s.viewMode = view;
    return s;
}

void SaveOutlinePageSettings(const OutlinePageSettings& s, ISettingsProvider* store)
{
    if (!store)
        return;
    store->Write("Version", std::int32_t{0});
    store->Write("AutoZoom", std::int32_t{s.autoZoom ? 1 : 0});
    store->Write("ShowCoG", std::int32_t{s.showCoG ? 1 : 0});
    store->Write("ShowNodes", std::int32_t{s.showNodes ? 1 : 0});
    store->Write("ViewMode", std::int32_t{s.viewMode});
}

}  // namespace Zel::ObjectEditors
