#pragma once
// The SeaBat 7k settings catalogue: the packets, devices and processing tools
// of "DrvSeabat7K.xml", and the questions the SeaBat 7k settings page asks of
// it. Every failed lookup throws std::runtime_error with its message.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zel::Drivers {

inline constexpr const char* kSeabatNone = "None";

// A file that is not well-formed XML or lacks an element the catalogue needs.
class Seabat7KFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Packet categories.
enum Seabat7KCategory : std::int32_t { kBathy = 0, kWaterColumn = 1, kSnippet = 2, kOther = 3 };
// "bathymetry", "water column", "snippets", "other"; "unknown" for any other code.
std::string Seabat7KCategoryText(std::int32_t category);

// An element of the file: its name, its own text exactly as it stands, its
// children (comments included, as nodes flagged `comment`).
struct Seabat7KNode {
    std::string name;
    std::string text;
    bool comment = false;
    std::vector<Seabat7KNode> children;
};
// Reads a whole XML document into nodes; the root node holds the document's
// top elements. Throws Seabat7KFileError for a malformed file.
Seabat7KNode ReadSeabat7KNodes(std::istream& input);

class Seabat7KPackets {
public:
    void Add(std::int32_t category, const std::string& id, const std::string& displayName);
    std::int32_t GetPacketType(const std::string& id) const;
    std::string GetPacketDisplayName(const std::string& id) const;
    std::string GetPacketId(const std::string& displayName) const;
    const std::vector<std::string>& GetPacketsOfType(std::int32_t category) const;
    const std::vector<std::string>& GetAllPackets() const { return m_all; }

private:
    std::map<std::string, std::int32_t> m_category;
    std::map<std::string, std::string> m_displayName;
    std::map<std::int32_t, std::vector<std::string>> m_byCategory;
    std::vector<std::string> m_all;
};

class Seabat7KDevices {
public:
    void Add(const std::string& name, const std::vector<std::string>& packets);
    const std::vector<std::string>& GetDeviceNames() const { return m_names; }
    const std::vector<std::string>& GetSupportedPackets(const std::string& device) const;

private:
    std::vector<std::string> m_names;
    std::map<std::string, std::vector<std::string>> m_packets;
};

class Seabat7KProcessingTools {
public:
    void AddTool(const std::string& tool);
    void AddOption(const std::string& tool, const std::string& option, const std::vector<std::string>& packets,
                   const std::optional<std::string>& preferred);
    const std::vector<std::string>& GetToolNames() const { return m_tools; }
    const std::vector<std::string>& GetToolOptionNames(const std::string& tool) const;
    const std::vector<std::string>& GetRequiredPackets(const std::string& tool, const std::string& option) const;
    std::optional<std::string> GetPreferred(const std::string& tool, const std::string& option) const;

private:
    std::vector<std::string> m_tools;
    std::map<std::string, std::vector<std::string>> m_options;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> m_required;
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> m_preferred;
};

class Seabat7KXmlReader {
public:
    // Reads the file at `path` (std::runtime_error when it cannot be opened).
    explicit Seabat7KXmlReader(const std::string& path);
    explicit Seabat7KXmlReader(std::istream& input);

    const Seabat7KPackets& Packets() const { return *m_packets; }
    const Seabat7KDevices& Devices() const { return *m_devices; }
    const Seabat7KProcessingTools& Tools() const { return *m_tools; }

private:
    void Load(std::istream& input);
    std::unique_ptr<Seabat7KPackets> m_packets;
    std::unique_ptr<Seabat7KDevices> m_devices;
    std::unique_ptr<Seabat7KProcessingTools> m_tools;
};

class ISeabat7KDriverSettings {
public:
    virtual ~ISeabat7KDriverSettings() = default;
    virtual std::vector<std::string> GetDevices() const = 0;
    virtual std::vector<std::string> GetProcessingTools(const std::string& device) const = 0;
    virtual std::vector<std::string> GetToolOptions(const std::string& device, const std::string& tool) const = 0;
    virtual std::vector<std::string> GetPacketsOfCategory(std::int32_t category, const std::string& device) const = 0;
    virtual std::optional<std::string> GetToolPacketOfCategory(std::int32_t category, const std::string& tool,
                                                               const std::string& option) const = 0;
    virtual std::vector<std::pair<std::string, std::string>>
    FindCombinations(const std::string& a, const std::string& b, const std::string& c) const = 0;
    virtual void SetCustomDevice(const std::string& name) = 0;
    virtual std::string GetPacketDisplayName(const std::string& id) const = 0;
    virtual std::string GetPacketId(const std::string& displayName) const = 0;
    virtual std::vector<std::string> GetPacketDisplayNames(const std::vector<std::string>& ids) const = 0;
};

class Seabat7KDriverSettings : public ISeabat7KDriverSettings {
public:
    // Takes the reader; null throws std::runtime_error "invalid pointer to xml reader".
    explicit Seabat7KDriverSettings(std::unique_ptr<Seabat7KXmlReader> reader);

    std::vector<std::string> GetDevices() const override;
    std::vector<std::string> GetProcessingTools(const std::string& device) const override;
    std::vector<std::string> GetToolOptions(const std::string& device, const std::string& tool) const override;
    std::vector<std::string> GetPacketsOfCategory(std::int32_t category, const std::string& device) const override;
    std::optional<std::string> GetToolPacketOfCategory(std::int32_t category, const std::string& tool,
                                                       const std::string& option) const override;
    std::vector<std::pair<std::string, std::string>> FindCombinations(const std::string& a, const std::string& b,
                                                                      const std::string& c) const override;
    void SetCustomDevice(const std::string& name) override { m_custom = name; }
    std::string GetPacketDisplayName(const std::string& id) const override;
    std::string GetPacketId(const std::string& displayName) const override;
    std::vector<std::string> GetPacketDisplayNames(const std::vector<std::string>& ids) const override;

private:
    std::vector<std::string> DevicePackets(const std::string& device) const;
    bool Offered(const std::string& tool, const std::string& option, const std::vector<std::string>& packets,
                 int depth) const;

    std::unique_ptr<Seabat7KXmlReader> m_reader;
    std::optional<std::string> m_custom;
};

}  // namespace Zel::Drivers
