#pragma once
// Survey lines: a point, one straight or curved section, or a chain of
// sections, each with its chainage (KP, metres) at both ends, kept consistent
// as the chain is edited, and stored through the archive.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/archive/Archive.h"
#include "survey/lines/RealPolygon.h"

// The 11 values in which sections are handed over.
struct SectionRecord {
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double radius = 0;  // 0 straight, > 0 turns clockwise, < 0 anticlockwise
    double kp1 = 0, kp2 = 0;
    double attribute1 = 0, attribute2 = 0;
    bool operator==(const SectionRecord&) const = default;
};

class CSection : public Zel::ISerializable {
public:
    enum : std::int32_t { kFirst = 1, kLast = 2 };
    static constexpr double kCurvedSagitta = 0.05;

    CSection() { ComputeGeometry(); }
    explicit CSection(const SectionRecord& record) : m_record(record) { ComputeGeometry(); }

    const SectionRecord& GetRecord() const { return m_record; }
    SectionRecord& Record() { return m_record; }
    std::int32_t Flags() const { return m_flags; }
    void SetFlags(std::int32_t flags) { m_flags = flags; }
    std::int32_t Version() const { return m_version; }

    // Derived geometry, from the record.
    void ComputeGeometry();
    // KP per metre (and, when asked, the length-to-chord ratio) and their product.
    void UpdateKpScale(bool alsoRatio);
    // Swaps the ends and the KPs, negates the radius, swaps the first and last
    // flags; nothing for a section of length 0.
    void Reverse();
    void SetRadius(double radius);
    void SetEndPoints(double x1, double y1, double z1, double x2, double y2, double z2);

    double CentreEasting() const { return m_centreE; }
    double CentreNorthing() const { return m_centreN; }
    double Dx() const { return m_dx; }
    double Dy() const { return m_dy; }
    double Dz() const { return m_dz; }
    double Length() const { return m_length; }
    double SlopeLength() const { return m_slopeLength; }
    double Chord() const { return m_chord; }
    double SlopeChord() const { return m_slopeChord; }
    double Sagitta() const { return m_sagitta; }
    double ChordBearing() const { return m_chordBearing; }
    double StartBearing() const { return m_startBearing; }
    double EndBearing() const { return m_endBearing; }
    double KpPerMetre() const { return m_kpPerMetre; }
    double LengthToChord() const { return m_lengthToChord; }
    double KpScaleProduct() const { return m_product; }

    // Values and flags (the derived members follow from them).
    bool operator==(const CSection& o) const
    {
        return m_version == o.m_version && m_record == o.m_record && m_flags == o.m_flags;
    }

    void serialize_to(Zel::IArchive& archive) const override;
    // A version other than 3 raises "Section" (code 7).
    void serialize_from(Zel::IArchive& archive) override;

private:
    std::int32_t m_version = 3;
    SectionRecord m_record;
    std::int32_t m_flags = 0;
    double m_centreE = 0, m_centreN = 0;
    double m_dx = 0, m_dy = 0, m_dz = 0;
    double m_length = 0, m_slopeLength = 0, m_chord = 0, m_slopeChord = 0, m_sagitta = 0;
    double m_chordBearing = 0, m_startBearing = 0, m_endBearing = 0;
    double m_kpPerMetre = 1, m_lengthToChord = 1, m_product = 1;
};

class CSurveyLine : public Zel::ISerializable {
public:
    enum Kind : std::int32_t { kPoint = 0, kSingle = 1, kChain = 2 };
    enum Flag : std::uint32_t {
        kDefault = 1,
        kReversed = 2,
        kKpIncreasing = 4,
        kSearchAll = 8,
        kUnitScale = 4096,
        kOtherScale = 8192,
        kHoldScale = 16384,
    };

    CSurveyLine() { Reset(); }
    CSurveyLine(const std::string& source, const std::string& name, std::int32_t kind, std::int32_t firstCode,
                std::int32_t secondCode)
    {
        Initialize(source, name, kind, firstCode, secondCode);
    }

    void Reset();
    void Initialize(const std::string& source, const std::string& name, std::int32_t kind, std::int32_t firstCode,
                    std::int32_t secondCode);
    void SetAttributes(const std::string& source, const std::string& name, std::int32_t firstCode,
                       std::int32_t secondCode);

    // Keeps the records of length above 0; nothing for an empty list.
    void SetSections(const std::vector<SectionRecord>& records);
    // Extends the line to the point; an end KP of 0 is derived from the length.
    void AppendPoint(double e, double n, double h, double endKp, double attribute1, double attribute2);
    // One zero-length section at the point, KP 0 to 1.
    void SetPoint(double e, double n, double h, double attribute1, double attribute2, double radius = 0.0);
    // The one section of the record when its length is above 0, else no sections.
    void SetSegment(const SectionRecord& record);
    bool RemoveSections(int first, int count, bool shiftKp);
    void ClearSections();

    struct SectionInfo {
        double start[3] = {0, 0, 0};
        double end[3] = {0, 0, 0};
        double startKp = 0, endKp = 0;
        double attribute1 = 0, attribute2 = 0;
    };
    // False for an index outside the sections; the output is then untouched.
    bool GetSectionInfo(int index, SectionInfo& info) const;
    struct SectionMidpoint {
        double point[3] = {0, 0, 0};  // of the chord
        double kp = 0;                // mean of the two KPs
        double attribute1 = 0, attribute2 = 0;
    };
    bool GetSectionMidpoint(int index, SectionMidpoint& midpoint) const;

    double GetTotalLength() const;
    double GetKpScale() const;
    void SetKpRange(double startKp, double endKp);
    void SetStartKp(double startKp);
    // Brings the KPs and flags up to date; returns the current section.
    std::int32_t UpdateChainage();
    void Reverse(bool keepSelection);
    // Single-section lines: a point appended straight ahead at that distance.
    void ExtendStraight(double distance);
    // Single-section lines: a north-south line of that length centred on the start point.
    void MakeNorthSouth(double length);
    void ToPolyline(CRealPolygon& polygon, bool close) const;
    // Whether the source is a path with the extension ".zgf".
    bool IsZgfReference() const;

    bool operator==(const CSurveyLine& o) const;

    const std::string& Source() const { return m_source; }
    const std::string& Name() const { return m_name; }
    std::int32_t GetKind() const { return m_kind; }
    std::int32_t FirstCode() const { return m_firstCode; }
    std::int32_t SecondCode() const { return m_secondCode; }
    std::uint32_t Flags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    const std::vector<CSection>& Sections() const { return m_sections; }
    double SearchWindow() const { return m_searchWindow; }
    void SetSearchWindow(double metres) { m_searchWindow = metres; }
    std::int32_t CurrentSection() const { return m_current; }
    std::int32_t Version() const { return m_version; }

    void serialize_to(Zel::IArchive& archive) const override;
    // Versions 4 (no search window) and 5; others raise "Survey line" (code 7).
    void serialize_from(Zel::IArchive& archive) override;

private:
    void DeriveKind();
    void ApplyScaleFlags(double factor);
    void Trim() { m_sections.shrink_to_fit(); }

    std::int32_t m_version = 5;
    std::string m_source;
    std::string m_name;
    std::int32_t m_kind = kSingle;
    std::int32_t m_firstCode = 0;
    std::int32_t m_secondCode = 0;
    std::uint32_t m_flags = kDefault | kKpIncreasing | kSearchAll;
    std::vector<CSection> m_sections;
    double m_searchWindow = 10.0;
    double m_lastE = 0.0, m_lastN = 0.0;
    std::int32_t m_current = -1;
    bool m_extend = false;
};
