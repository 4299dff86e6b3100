#pragma once
// The datum and spheroid catalogues "DATUM.DAT" and "SPHEROID.DAT".
//
// Both are text files, one record a line, fields separated by "*":
//   line 1           header: "V1" (version 1); any other first line is version 0
//   "#..." or empty  skipped
//   DATUM.DAT        id * name * spheroid id [* alias id [* extra code]]
//   SPHEROID.DAT     id * name * semi-major axis * inverse flattening [* alias id]
// Version 0 files leave the id out; their records are numbered 1, 2, 3 ... in
// file order. The shipped files use the EPSG code of the datum or ellipsoid as
// alias id, so that an entry is found by its EPSG code too. An inverse
// flattening of 0 (or above 1000) is a sphere. Numbers use "." as decimal point.
// A record whose mandatory fields are not numbers is left out and named,
// with its file and line, in Errors().
#include <cstdint>
#include <string>
#include <vector>

struct CDatumInfo {
    std::int32_t id = -1;
    std::string name;  // as read, not trimmed
    std::int32_t spheroidId = -1;
    std::int32_t aliasId = -1;  // counts only above 0
    std::int32_t extraCode = -1;
};

struct CSpheroidInfo {
    std::int32_t id = -1;
    std::string name;
    double semiMajorAxis = 0.0;
    double semiMinorAxis = 0.0;
    double inverseFlattening = 0.0;  // 0: a sphere
    double unitFactor = 1.0;         // divides a given axis before it is compared
    std::int32_t aliasId = -1;
};

class CDatumList {
public:
    // The shipped "DATUM.DAT".
    static std::string DefaultPath();
    // Empties the list and reads `path`; false when the file is missing or cannot be read.
    // One that is there but cannot be read is named with the cause in Errors().
    bool Load(const std::string& path = DefaultPath());
    const CDatumInfo* FindById(std::int32_t id) const;
    // Ignoring case and blanks around either name.
    const CDatumInfo* FindByName(const std::string& name) const;

    const std::vector<CDatumInfo>& Entries() const { return m_entries; }
    const std::vector<std::string>& Errors() const { return m_errors; }
    void RemoveAll()
    {
        m_entries.clear();
        m_errors.clear();
    }

private:
    std::vector<CDatumInfo> m_entries;
    std::vector<std::string> m_errors;
};

class CSpheroidList {
public:
    // The shipped "SPHEROID.DAT".
    static std::string DefaultPath();
    bool Load(const std::string& path = DefaultPath());
    const CSpheroidInfo* FindById(std::int32_t id) const;
    const CSpheroidInfo* FindByName(const std::string& name) const;
    // The first entry within 1e-10 (axis, relative) and 3e-9 (inverse
    // flattening, relative) of the given values; a sphere matches only 0.
    const CSpheroidInfo* FindByAxes(double semiMajorAxis, double inverseFlattening) const;

    const std::vector<CSpheroidInfo>& Entries() const { return m_entries; }
    const std::vector<std::string>& Errors() const { return m_errors; }
    void RemoveAll()
    {
        m_entries.clear();
        m_errors.clear();
    }

private:
    std::vector<CSpheroidInfo> m_entries;
    std::vector<std::string> m_errors;
};

// The name of a spheroid of the shipped catalogue; empty when unknown.
std::string GetSpheroidName(std::int32_t spheroidId);
