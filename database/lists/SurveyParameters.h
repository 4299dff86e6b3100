#pragma once
// What the database needs of the survey parameters: the ADCP and monitor
// settings as serialisable objects, and the tide sources and strategies that
// the tide settings container holds. These stand-ins keep the data a
// database carries and nothing more; the survey-parameter editors extend them.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/archive/Archive.h"

namespace Zel {

// Settings whose archive bytes a database block carries unchanged.
class CArchivedSettings : public ISerializable {
public:
    void serialize_to(IArchive& archive) const override;
    // Takes every byte that remains in the archive.
    void serialize_from(IArchive& archive) override;
    void Clear() { m_bytes.clear(); }
    bool IsEmpty() const { return m_bytes.empty(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    bool operator==(const CArchivedSettings& other) const { return m_bytes == other.m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The bytes of blocks 41 and 42; survey/monitor reads and writes their settings.
namespace Adcp {
class CAdcpSettingsBlock : public CArchivedSettings {};
}  // namespace Adcp
namespace Monitor {
class CMonitorSettingsBlock : public CArchivedSettings {};
}  // namespace Monitor

namespace Tides {

// Source type codes.
enum TideSourceKind : std::int32_t { sourceObservation = 1, sourceFile = 2 };

// Optional clipping of an observation source to a range; carried unchanged.
class CTideSourceClipping : public ISerializable {
public:
    bool enabled = false;
    double minimum = -10.0;
    double maximum = 10.0;
    bool equals(const CTideSourceClipping& o) const
    {
        return enabled == o.enabled && minimum == o.minimum && maximum == o.maximum;
    }
    // Version word 0; any word is accepted on reading.
    void serialize_to(IArchive& archive) const override;
    void serialize_from(IArchive& archive) override;
};

// Optional filtering of an observation source; carried unchanged.
class CTideSourceFiltering : public ISerializable {
public:
    bool enabled = false;
    std::int32_t filter_setting = 2;
    double filter_value = 0.2;
    bool equals(const CTideSourceFiltering& o) const
    {
        return enabled == o.enabled && filter_setting == o.filter_setting && filter_value == o.filter_value;
    }
    // Version word 2 (the observation source's hint); any word is accepted on reading.
    void serialize_to(IArchive& archive) const override;
    void serialize_from(IArchive& archive) override;
};

class CTideSourceBase : public ISerializable {
public:
    virtual TideSourceKind kind() const = 0;
    std::int32_t get_type() const { return kind(); }
    std::int32_t get_id() const { return m_id; }
    void set_id(std::int32_t id) { m_id = id; }
    // The node the source stands for: a file source's node, an observation
    // source's observation (older templates give it the station's node).
    virtual std::int32_t get_node_id() const = 0;
    virtual void set_node_id(std::int32_t id) = 0;
    // Whether the other source denotes the same input.
    virtual bool matches(const CTideSourceBase& other) const = 0;
    virtual bool equals(const CTideSourceBase& other) const = 0;
    bool not_equals(const CTideSourceBase& other) const { return !equals(other); }
    virtual std::unique_ptr<CTideSourceBase> clone() const = 0;
    virtual void dump(std::ostream& out) const;

    void serialize_to(IArchive& archive) const override;
    // Resets the source, then reads its record.
    void serialize_from(IArchive& archive) override;

protected:
    virtual void reset() = 0;
    virtual void write_part(IArchive& archive) const = 0;
    virtual void read_part(IArchive& archive) = 0;

private:
    std::int32_t m_id = 0;
};

class CTideSourceObservation : public CTideSourceBase {
public:
    TideSourceKind kind() const override { return sourceObservation; }
    std::int32_t get_observation_id() const { return m_observationId; }
    void set_observation_id(std::int32_t id) { m_observationId = id; }
    std::int32_t get_node_id() const override { return m_observationId; }
    void set_node_id(std::int32_t id) override { m_observationId = id; }
    CTideSourceClipping& clipping() { return m_clipping; }
    const CTideSourceClipping& clipping() const { return m_clipping; }
    CTideSourceFiltering& filtering() { return m_filtering; }
    const CTideSourceFiltering& filtering() const { return m_filtering; }
    bool matches(const CTideSourceBase& other) const override;
    bool equals(const CTideSourceBase& other) const override;
    std::unique_ptr<CTideSourceBase> clone() const override { return std::make_unique<CTideSourceObservation>(*this); }
    void dump(std::ostream& out) const override;

protected:
    void reset() override;
    void write_part(IArchive& archive) const override;
    void read_part(IArchive& archive) override;

private:
    std::int32_t m_observationId = 0;
    CTideSourceClipping m_clipping;
    CTideSourceFiltering m_filtering;
};

class CTideSourceFile : public CTideSourceBase {
public:
    TideSourceKind kind() const override { return sourceFile; }
    std::int32_t get_node_id() const override { return m_nodeId; }
    void set_node_id(std::int32_t id) override { m_nodeId = id; }
    const std::string& get_file_path() const { return m_filePath; }
    void set_file_path(const std::string& path) { m_filePath = path; }
    bool matches(const CTideSourceBase& other) const override;
    bool equals(const CTideSourceBase& other) const override;
    std::unique_ptr<CTideSourceBase> clone() const override { return std::make_unique<CTideSourceFile>(*this); }
    void dump(std::ostream& out) const override;

protected:
    void reset() override;
    void write_part(IArchive& archive) const override;
    void read_part(IArchive& archive) override;

private:
    std::int32_t m_nodeId = 0;
    std::string m_filePath;
};

// A new default source of type 1 or 2; null for any other code.
std::unique_ptr<CTideSourceBase> CreateTideSource(std::int32_t type);

// Strategy types.
enum TideStrategyType : std::int32_t {
    strategyGauge = 1,
    strategyClosest = 2,
    strategyDisabled = -1,
    strategyFile = -2,
    strategyComputed = -3,
    strategyMwlm = -9,
};

// A way of obtaining the water level. The parameters are carried unchanged;
// each type stores, compares and copies its own subset of them.
class CTideStrategyBase : public ISerializable {
public:
    virtual ~CTideStrategyBase() = default;
    std::int32_t type() const { return m_type; }
    std::int32_t get_type() const { return m_type; }
    std::int32_t get_id() const { return m_id; }
    void set_id(std::int32_t id) { m_id = id; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    // Parameters: gauge, closest and file use source_id, value, limit_enabled,
    // limit (closest also closest_option); computed uses all but closest_option.
    std::int32_t source_id = -1;
    float value = 0.0f;
    bool limit_enabled = false;
    float limit = 60.0f;
    std::uint32_t closest_option = 0;
    float computed_value = 10.0f;
    std::int32_t computed_mode = 1;
    std::int32_t computed_id = -1;

    void set_source_id(std::int32_t v) { source_id = v; }
    void set_value(float v) { value = v; }
    void set_limit_enabled(bool v) { limit_enabled = v; }
    void set_limit(float v) { limit = v; }
    void set_closest_option(std::uint32_t v) { closest_option = v; }
    void set_computed_value(float v) { computed_value = v; }
    void set_computed_mode(std::int32_t v) { computed_mode = v; }
    void set_computed_id(std::int32_t v) { computed_id = v; }

    // Identifier, name, type and the type's own parameters (floats by value).
    virtual bool equals(const CTideStrategyBase& other) const;
    bool not_equals(const CTideStrategyBase& other) const { return !equals(other); }
    virtual std::unique_ptr<CTideStrategyBase> clone() const;

    void serialize_to(IArchive& archive) const override;
    // Resets every field to the type's defaults, then reads the record.
    void serialize_from(IArchive& archive) override;

protected:
    explicit CTideStrategyBase(std::int32_t type);
    virtual void reset();
    const char* reader_name() const;

private:
    std::int32_t m_type;
    std::int32_t m_id = 0;
    std::string m_name;
};

class CTideStrategyWithSources : public CTideStrategyBase {
public:
    void add_source(std::int32_t sourceId) { m_sources.push_back(sourceId); }
    void clear_sources() { m_sources.clear(); }
    int source_count() const { return static_cast<int>(m_sources.size()); }
    const std::vector<std::int32_t>& sources() const { return m_sources; }
    bool equals(const CTideStrategyBase& other) const override;
    std::unique_ptr<CTideStrategyBase> clone() const override;

protected:
    using CTideStrategyBase::CTideStrategyBase;
    void reset() override;

private:
    std::vector<std::int32_t> m_sources;
};

class CTideStrategyGauge : public CTideStrategyWithSources {
public:
    CTideStrategyGauge() : CTideStrategyWithSources(strategyGauge) {}

protected:
    explicit CTideStrategyGauge(std::int32_t type) : CTideStrategyWithSources(type) {}
};
class CTideStrategyClosest : public CTideStrategyGauge {
public:
    CTideStrategyClosest() : CTideStrategyGauge(strategyClosest) {}
};
class CTideStrategyFile : public CTideStrategyGauge {
public:
    CTideStrategyFile() : CTideStrategyGauge(strategyFile) { limit = 300.0f; }

protected:
    void reset() override
    {
        CTideStrategyGauge::reset();
        limit = 300.0f;
    }
};
class CTideStrategyComputed : public CTideStrategyBase {
public:
    CTideStrategyComputed() : CTideStrategyBase(strategyComputed) {}
};
class CTideStrategyDisabled : public CTideStrategyBase {
public:
    CTideStrategyDisabled() : CTideStrategyBase(strategyDisabled) {}
};
class CTideStrategyMWLM : public CTideStrategyBase {
public:
    CTideStrategyMWLM() : CTideStrategyBase(strategyMwlm) {}
};

// Creates a default strategy of a type (1, 2, -1, -2, -3, -9); null for other types.
std::unique_ptr<CTideStrategyBase> CreateTideStrategy(std::int32_t type);

// The tide stations known to the set-up: id, node (-1 = none), name and validity.
struct TideStation {
    std::int32_t id = 0;
    std::int32_t node = -1;
    bool valid = true;
};
class ITideStationList {
public:
    virtual ~ITideStationList() = default;
    virtual const TideStation* Find(std::int32_t id) const = 0;
    virtual std::vector<TideStation> All() const = 0;
};
class CTideStationList : public ITideStationList {
public:
    std::vector<TideStation> stations;
    const TideStation* Find(std::int32_t id) const override;
    std::vector<TideStation> All() const override { return stations; }
};

}  // namespace Tides
}  // namespace Zel
