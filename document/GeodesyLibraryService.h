#pragma once
// The geodesy library behind the database's geodesy-library interface: a template's
// geodetic text is read into the library's set-up (a coordinate manager) and written
// back from it. A text the library cannot read is kept as it is, and LastError() says why.
#include <string>

#include "database/records/GeodesyServices.h"

namespace Zel::Doc {

class CGeodesyLibraryService : public IGeodesyLibrary {
public:
    bool IsActive() const override { return m_active; }
    void Initialize() override { m_active = true; }
    void Shutdown() override { m_active = false; }
    // True for any non-empty text: the set-up when it reads, else only the text.
    bool ReadWkt(const std::string& text, GeodeticSetup& setup) override;
    // Records are kept as they are; no set-up is built from them here.
    bool InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup) override;
    // The library's text of the set-up; the set-up's own text when there is no set-up.
    std::string WriteWkt(const GeodeticSetup& setup, const std::string& label, const CZELTime& time) override;
    bool FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records) override;
    std::string LastError() const override { return m_error; }

private:
    bool m_active = false;
    std::string m_error;
};

// Installs the service when the text-keeping stand-in itself is in use; a library derived
// from it that the program installed is kept.
void InstallGeodesyLibraryService();

}  // namespace Zel::Doc
