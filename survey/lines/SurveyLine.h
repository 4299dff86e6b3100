#pragma once
// Survey lines: a point, one straight or curved section, or a chain of
// sections, each with its chainage (KP, metres) at both ends, kept consistent
// as the chain is edited, and stored through the archive.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/archive/Archive.h"
#include "survey/lines/RealPolygon.h"

// Most pieces (or chords) one section is split into.
inline constexpr double kMaxSectionPieces = 1 << 20;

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
    // Both recompute the geometry and project the cached position again.
    void SetRadius(double radius);
    void SetEndPoints(double x1, double y1, double z1, double x2, double y2, double z2);

    // Position at a KP (extrapolated along the end tangents outside the KP
    // range) and the direction there in radians, in the sense P1 to P2.
    void PointAtKp(double kp, double& e, double& n, double* h, double& direction) const;
    // Position at a KP moved by the offset to the right of the direction of
    // growing KPs.
    void PositionAt(double kp, double offset, double& e, double& n, double* h = nullptr) const;

    // Result of projecting a position onto the section.
    struct Projection {
        double along = 0, offset = 0;         // from P1; offset > 0 right of P1 -> P2
        double distance1 = 0, distance2 = 0;  // horizontal distances to P1 and P2
        double bearing1 = 0, bearing2 = 0;    // from the position to P1 and P2
        double kp = 0, heightDifference = 0;
        double tangent = 0;  // bearing of the section at the foot point
    };
    // Projects the position (cached: a repeated query costs nothing).
    const Projection& Project(double e, double n, double h = 0.0, double referenceBearing = 0.0) const;
    double Along(double e, double n) const { return Project(e, n, m_qh, m_qref).along; }
    double Offset(double e, double n) const { return Project(e, n, m_qh, m_qref).offset; }
    double Remaining(double e, double n) const { return m_length - Along(e, n); }
    double DistanceToEnd(double e, double n) const { return Project(e, n, m_qh, m_qref).distance2; }
    // To P2 while the position lies within the section's span, else to P1.
    double BearingToTarget(double e, double n) const;
    double KpAt(double e, double n) const { return Project(e, n, m_qh, m_qref).kp; }
    // Offset with its sign flipped when the KPs decrease.
    double KpOffset(double e, double n) const;
    double HeightDifference(double e, double n, double h) const { return Project(e, n, h, m_qref).heightDifference; }

    // Chord midpoint (or arc centre); true when the section is curved.
    bool GetMidpoint(double point[3]) const;
    bool GetCentre(double point[3]) const;
    bool IsCurved() const { return m_sagitta > kCurvedSagitta; }
    // 3-D distance to the chord (to the nearer end outside it).
    double DistanceTo(double e, double n, double h) const;
    // Point of the chord nearest to the position.
    void ClosestPoint(double e, double n, double h, double point[3]) const;
    // This section becomes the source moved across (to the right) and along;
    // both reversed with otherSide. Heights 0; KPs and attributes stay.
    void Offset(const CSection& source, double cross, double along, bool otherSide);
    // Pieces of at most the step's length; false for a section of length 0 or one that would
    // need more than kMaxSectionPieces pieces.
    bool Split(double step, std::vector<CSection>& pieces) const;
    // 1 east, 2 west, 3 north, 4 south of the section, 0 on it.
    int Quadrant(double e, double n) const;
    // Bearing of the boundary between this section and the next.
    double BisectorBearing(const CSection& next) const;

    double CentreEasting() const { return m_centreE; }
    double CentreNorthing() const { return m_centreN; }
    double Length() const { return m_length; }
    double Sagitta() const { return m_sagitta; }
    double ChordBearing() const { return m_chordBearing; }
    double StartBearing() const { return m_startBearing; }
    double EndBearing() const { return m_endBearing; }
    double KpPerMetre() const { return m_kpPerMetre; }
    double LengthToChord() const { return m_lengthToChord; }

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

    mutable bool m_projected = false;
    mutable double m_qe = 0, m_qn = 0, m_qh = 0, m_qref = 0;
    mutable Projection m_projection;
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

    // --- positions relative to the line ---
    // Section the position belongs to (also the current section), -1 for an empty line.
    int FindSection(double e, double n);
    double Kp(double e, double n);
    double Offset(double e, double n);
    double DistanceFromStart(double e, double n);
    double DistanceToGo(double e, double n);
    double DistanceToStartPoint(double e, double n);
    double DistanceToEndPoint(double e, double n);
    // Bearing of the current section (reversed when the KPs decrease).
    double SectionBearing(double e, double n);
    bool IsCurved(double e, double n);
    // Selector: 0 first section, 1 current, anything else the last (an index
    // outside the sections gives the first); nullptr for an empty line.
    const CSection* SelectSection(int selector) const;
    // Selector 3: the whole line.
    double Length(int selector) const;
    double KpPerMetre(int selector) const;

    // False for a line without sections; the position becomes the last query.
    bool PositionAtKp(double kp, double offset, double& e, double& n, double* h = nullptr);

    struct LineCoordinates {
        double first = 0, second = 0;
        std::string firstLabel, secondLabel;
    };
    LineCoordinates GetLineCoordinates(double e, double n);
    bool FromLineCoordinates(double first, double second, double& e, double& n);

    struct Motion {
        double along = 0, across = 0, timeToGo = 0;
    };
    // Mode 0: to the line's end along the line; 1: to the current section's
    // end; 2: straight to the line's end point (the start when heading back).
    Motion GetMotionAlongLine(double e, double n, double speed, double course, int mode);

    // This line becomes an offset copy of the source (rebuilt only on change).
    void MakeBargeTrack(const CSurveyLine& source, double cross, double along, double e, double n, double heading);
    // Curved sections replaced by chords of at most the spacing.
    void ArcsToChords(CSurveyLine& result, double spacing) const;
    // Every section split into pieces of at most the spacing.
    void Resample(CSurveyLine& result, double spacing) const;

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

    bool Claims(int index, int first, int last, double e, double n) const;
    int SearchRange(int first, int last, double e, double n) const;
    const CSection* Current(double e, double n);
    double LengthBefore(int index) const;

    struct BargeState {
        bool built = false, reversed = false, otherSide = false;
        std::int32_t code = 0;
        double cross = 0, along = 0;
    } m_barge;
};
