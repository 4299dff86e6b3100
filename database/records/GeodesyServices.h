#pragma once
// What the database needs of the geodesy library: a geodetic set-up read from
// WKT text or from geodetic header records, written as WKT text or as header
// records, and the library's start and stop. Until the geodesy library is
// wired in, the stand-in keeps the WKT text as text: it reads and writes text
// and cannot convert between text and header records.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CZELTime;

using GeodeticRecordMap = std::map<std::int32_t, std::vector<std::vector<std::uint8_t>>>;

// A geodetic set-up as the library holds it.
struct GeodeticSetup {
    std::string wkt;
    GeodeticRecordMap records;
    std::shared_ptr<void> native;  // the library's own manager, when there is one
};

class IGeodesyLibrary {
public:
    virtual ~IGeodesyLibrary() = default;
    virtual bool IsActive() const = 0;
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    // WKT reader; false when the text cannot be read.
    virtual bool ReadWkt(const std::string& text, GeodeticSetup& setup) = 0;
    // Geodetic database parser: the set-up from header records.
    virtual bool InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup) = 0;
    // WKT writer with a description label and time; empty when the set-up cannot be written.
    virtual std::string WriteWkt(const GeodeticSetup& setup, const std::string& label, const CZELTime& time) = 0;
    // Geodetic database formatter; false when the set-up cannot be converted.
    virtual bool FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records) = 0;
    // Why the last read or write could not build or write the set-up; empty when it could.
    virtual std::string LastError() const { return {}; }
};

// The library in use (the text-keeping stand-in until one is installed); the caller's share keeps
// it alive while another thread installs a different one.
std::shared_ptr<IGeodesyLibrary> GeodesyLibrary();
// Installs `library`; nullptr restores the stand-in. Returns the previous one.
std::shared_ptr<IGeodesyLibrary> SetGeodesyLibrary(std::shared_ptr<IGeodesyLibrary> library);

class CTextGeodesyLibrary : public IGeodesyLibrary {
public:
    bool IsActive() const override { return m_active; }
    void Initialize() override { m_active = true; }
    void Shutdown() override { m_active = false; }
    bool ReadWkt(const std::string& text, GeodeticSetup& setup) override;
    bool InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup) override;
    std::string WriteWkt(const GeodeticSetup& setup, const std::string& label, const CZELTime& time) override;
    bool FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records) override;

private:
    bool m_active = false;
};
