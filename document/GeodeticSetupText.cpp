// The template's geodetic text through the geodesy library: read into its set-up when
// stored or opened, written back from it at save and for the WKT export.
#include "document/GeodesySession.h"

#include "foundation/text/Log.h"
#include "foundation/text/ZelTime.h"

namespace {

// Starts the library for one call when nobody has.
class LibraryUse {
public:
    // Activity is noted before Initialize() changes it. A nested use therefore finds the library
    // active and leaves the shutdown to the outer one.
    explicit LibraryUse(IGeodesyLibrary& library) : m_library(library), m_started(!library.IsActive())
    {
        if (m_started)
            m_library.Initialize();
    }
    ~LibraryUse()
    {
        if (m_started)
            m_library.Shutdown();
    }
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;

private:
    IGeodesyLibrary& m_library;
    bool m_started;
};

}  // namespace

void GeodesySession::ReadGeodeticSetup(const std::string& text)
{
    // Cleared before anything can return, so neither an empty nor a refused text leaves the
    // previous set-up in place.
    geodesyState.setup = GeodeticSetup{};
    geodesyState.textProblem.clear();
    if (text.empty())
        return;
    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    IGeodesyLibrary& library = *held;
    // Declared after `held`, so the shutdown runs while the library is still owned.
    const LibraryUse use(library);
    GeodeticSetup setup;
    if (!library.ReadWkt(text, setup)) {
        geodesyState.textProblem = library.LastError();
        return;
    }
    geodesyState.setup = std::move(setup);
    // ReadWkt can return true and still report an error; the set-up then holds the text without
    // native, and GeodeticWktText falls back to the stored text.
    geodesyState.textProblem = library.LastError();
    if (!geodesyState.textProblem.empty())
        ZLog::LogMessage(ZLog::Warning, "The geodetic text of the template could not be read and is kept unchanged: %s",
                         geodesyState.textProblem.c_str());
}

std::string GeodesySession::GeodeticWktText() const
{
    std::string stored;
    std::int32_t id = -1;
    BuildGeodeticHeaderList(stored, id);
    if (!geodesyState.setup.native)
        return stored;
    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    IGeodesyLibrary& library = *held;
    const LibraryUse use(library);
    const std::string written = library.WriteWkt(geodesyState.setup, "general", CZELTime());
    return written.empty() ? stored : written;
}

// Does nothing without a library set-up, so a text that could not be read is never rewritten at
// save.
void GeodesySession::WriteBackGeodeticText()
{
    if (!geodesyState.setup.native)
        return;
    const std::string written = GeodeticWktText();
    std::string stored;
    std::int32_t id = -1;
    BuildGeodeticHeaderList(stored, id);
    // An unchanged text is not stored again, so the parent item is replaced only for a real
    // difference.
    if (written.empty() || written == stored)
        return;
    geodesyState.settingsText = written;
    // Views are not notified of this store, unlike the one in RefreshGeodeticText.
    StoreGeodeticText(geodesyState.settingsText, geodesyState.settingsTextId, false);
}
