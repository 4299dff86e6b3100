#pragma once
// The geodesy library behind the database's geodesy services: geodetic header records
// are read into the library's coordinate manager and written back from it; WKT goes
// through the set-up writer and reader the library installs. Without them the WKT
// text is kept as text.
#include "database/records/GeodesyServices.h"
#include "geodesy-lib/db/DatumRecords.h"

#include <memory>

class CShiftList;

class CGeodesyLibraryAdapter : public CTextGeodesyLibrary {
public:
    bool ReadWkt(const std::string& text, GeodeticSetup& setup) override;
    // False when the records hold no geodetic datum.
    bool InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup) override;
    std::string WriteWkt(const GeodeticSetup& setup, const std::string& label, const CZELTime& time) override;
    // False (and `records` untouched) when a part of the set-up cannot be written as
    // records; the stored records must then be kept. The set-up's own classic records, and its
    // height record while it describes the same height reference, are kept as they were.
    bool FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records) override;
    // The reports of the last call, one a line: why it failed, or what a written set-up left
    // out (datums and transformations the records cannot hold).
    std::string LastError() const override { return m_lastError; }
    // The classic shift catalogue the records' shift ids are looked up in; the shipped one unless given.
    void UseShiftCatalogue(CShiftList* shifts) { m_shifts = shifts; }

private:
    std::string m_lastError;
    CShiftList* m_shifts = nullptr;
};

// The shift models of the records: the geodesy library's list first, then the classic shift
// catalogue (`shifts`, or the shipped one), whose seven-parameter entries stand for the
// parameters of their record and whose grid entries name their NTv2 file, each with the EPSG
// code of its transformation.
Zel::geo2::db::shift_model_lookup ClassicShiftModelLookup(CShiftList* shifts = nullptr);

// Installs the adapter as the database's geodesy library (program start-up).
void InstallGeodesyLibraryAdapter();

// The classic geodesy's guards around the geodesy library: start only when the library is not
// running, stop only what was started here; refresh reads the project folders and the model
// catalogues again (or starts the library when it was not started here).
void StartGeodesyLibrary();
void StopGeodesyLibrary();
