#pragma once
// What the database needs of the survey parameters: the ADCP and monitor
// settings as serialisable objects, and the tide sources and strategies that
// the tide settings container holds. These stand-ins keep the data a
// database carries and nothing more; the survey-parameter editors extend them.
#include <cstdint>
#include <memory>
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
    void SetBytes(std::vector<std::uint8_t> bytes) { m_bytes = std::move(bytes); }
    bool operator==(const CArchivedSettings&) const = default;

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

enum TideSourceKind : std::int32_t { sourceObservation = 1, sourceFile = 2 };

class CTideSourceBase {
public:
    virtual ~CTideSourceBase() = default;
    virtual TideSourceKind kind() const = 0;
    std::int32_t get_id() const { return m_id; }
    void set_id(std::int32_t id) { m_id = id; }
    std::int32_t get_node_id() const { return m_nodeId; }
    void set_node_id(std::int32_t id) { m_nodeId = id; }

private:
    std::int32_t m_id = 0;
    std::int32_t m_nodeId = 0;
};

class CTideSourceObservation : public CTideSourceBase {
public:
    TideSourceKind kind() const override { return sourceObservation; }
};

class CTideSourceFile : public CTideSourceBase {
public:
    TideSourceKind kind() const override { return sourceFile; }
    const std::string& get_file_name() const { return m_fileName; }
    void set_file_name(const std::string& name) { m_fileName = name; }

private:
    std::string m_fileName;
};

// Strategy types.
enum TideStrategyType : std::int32_t {
    strategyGauge = 1,
    strategyClosest = 2,
    strategyDisabled = -1,
    strategyFile = -2,
    strategyComputed = -3,
    strategyMwlm = -9,
};

class CTideStrategyBase {
public:
    explicit CTideStrategyBase(std::int32_t type) : m_type(type) {}
    virtual ~CTideStrategyBase() = default;
    std::int32_t type() const { return m_type; }
    std::int32_t get_id() const { return m_id; }
    void set_id(std::int32_t id) { m_id = id; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    virtual bool needs_sources() const { return false; }

    // Settings; each strategy type uses its own subset.
    std::int32_t source_id = 0;
    std::int32_t value = 0;
    float limit = 0.0f;
    bool limit_enabled = false;
    std::int32_t extra = 0;           // closest: the further int32 setting
    std::int32_t capacity = 0;        // computed
    float float_value = 0.0f;         // computed
    std::int32_t int_value = 0;       // computed
    float second_float_value = 0.0f;  // computed
    std::int32_t further_value = 0;   // computed

private:
    std::int32_t m_type;
    std::int32_t m_id = 0;
    std::string m_name;
};

class CTideStrategyWithSources : public CTideStrategyBase {
public:
    using CTideStrategyBase::CTideStrategyBase;
    bool needs_sources() const override { return true; }
    void add_source(std::int32_t sourceId) { m_sources.push_back(sourceId); }
    int source_count() const { return static_cast<int>(m_sources.size()); }
    const std::vector<std::int32_t>& sources() const { return m_sources; }

private:
    std::vector<std::int32_t> m_sources;
};

class CTideStrategyGauge : public CTideStrategyWithSources {
public:
    explicit CTideStrategyGauge(std::int32_t type = strategyGauge) : CTideStrategyWithSources(type) {}
    void set_source_id(std::int32_t v) { source_id = v; }
    void set_value(std::int32_t v) { value = v; }
    void set_limit(float v) { limit = v; }
    void set_limit_enabled(bool v) { limit_enabled = v; }
};

// Creates an empty strategy of a type (1, 2, -1, -2, -3, -9); null for other types.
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
