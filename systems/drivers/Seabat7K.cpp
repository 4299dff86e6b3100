#include "systems/drivers/Seabat7K.h"
#include "platform/PathStatus.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "foundation/xml/XmlReader.h"

namespace Zel::Drivers {

namespace {

std::string Format1(std::string text, const std::string& a)
{
    const auto at = text.find("%1%");
    if (at != std::string::npos)
        text.replace(at, 3, a);
    return text;
}

std::string Format2(const std::string& text, const std::string& a, const std::string& b)
{
    std::string t = Format1(text, a);
    const auto at = t.find("%2%");
    if (at != std::string::npos)
        t.replace(at, 3, b);
    return t;
}

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

const Seabat7KNode& Child(const Seabat7KNode& node, const std::string& name)
{
    for (const Seabat7KNode& c : node.children)
        if (!c.comment && c.name == name)
            return c;
    throw Seabat7KFileError("No such node (" + name + ")");
}

const Seabat7KNode* OptionalChild(const Seabat7KNode& node, const std::string& name)
{
    for (const Seabat7KNode& c : node.children)
        if (!c.comment && c.name == name)
            return &c;
    return nullptr;
}

// The texts of every child, comments included (a comment gives its own text).
std::vector<std::string> ChildTexts(const Seabat7KNode& node)
{
    std::vector<std::string> texts;
    for (const Seabat7KNode& c : node.children)
        texts.push_back(c.text);
    return texts;
}

constexpr int kMaxPreferredDepth = 64;

}  // namespace

std::string Seabat7KCategoryText(std::int32_t category)
{
    switch (category) {
    case kBathy: return "bathymetry";
    case kWaterColumn: return "water column";
    case kSnippet: return "snippets";
    case kOther: return "other";
    default: return "unknown";
    }
}

Seabat7KNode ReadSeabat7KNodes(std::istream& input)
{
    Seabat7KNode root;
    std::vector<Seabat7KNode*> open{&root};
    Zel::xml::reader reader(input);
    try {
        while (reader.read()) {
            switch (reader.node_type()) {
            case Zel::xml::reader::element: {
                Seabat7KNode node;
                node.name = reader.local_name();
                open.back()->children.push_back(std::move(node));
                open.push_back(&open.back()->children.back());
                break;
            }
            case Zel::xml::reader::end_element:
                if (open.size() > 1)
                    open.pop_back();
                break;
            case Zel::xml::reader::text:
            case Zel::xml::reader::whitespace: open.back()->text += reader.value(); break;
            case Zel::xml::reader::comment: {
                Seabat7KNode node;
                node.comment = true;
                node.name = "<xmlcomment>";
                node.text = reader.value();
                open.back()->children.push_back(std::move(node));
                break;
            }
            default: break;
            }
        }
    } catch (const Zel::xml::reader::parse_error& e) {
        throw Seabat7KFileError("Invalid XML (line " + std::to_string(e.line()) + "): " + e.reason());
    }
    return root;
}

// ---- Packets, devices, tools ----------------------------------------------------------

void Seabat7KPackets::Add(std::int32_t category, const std::string& id, const std::string& displayName)
{
    m_category[id] = category;
    m_displayName[id] = displayName;
    m_byCategory[category].push_back(id);
    m_all.push_back(id);
}

std::int32_t Seabat7KPackets::GetPacketType(const std::string& id) const
{
    const auto it = m_category.find(id);
    if (it == m_category.end())
        Fail(Format1("GetPacketType, could not find packetId \"%1%\"", id));
    return it->second;
}

std::string Seabat7KPackets::GetPacketDisplayName(const std::string& id) const
{
    const auto it = m_displayName.find(id);
    if (it == m_displayName.end())
        Fail(Format1("GetPacketDisplayName, could not find packetId \"%1%\"", id));
    return it->second;
}

std::string Seabat7KPackets::GetPacketId(const std::string& displayName) const
{
    for (const auto& [id, name] : m_displayName)
        if (name == displayName)
            return id;
    Fail(Format1("GetPacketId, could not find any packet with display name \"%1%\"", displayName));
}

const std::vector<std::string>& Seabat7KPackets::GetPacketsOfType(std::int32_t category) const
{
    const auto it = m_byCategory.find(category);
    if (it == m_byCategory.end())
        Fail(Format1("GetPacketsOfType, could not find any packet of type \"%1%\"", Seabat7KCategoryText(category)));
    return it->second;
}

void Seabat7KDevices::Add(const std::string& name, const std::vector<std::string>& packets)
{
    m_names.push_back(name);
    auto& list = m_packets[name];
    list.insert(list.end(), packets.begin(), packets.end());
}

const std::vector<std::string>& Seabat7KDevices::GetSupportedPackets(const std::string& device) const
{
    const auto it = m_packets.find(device);
    if (it == m_packets.end())
        Fail(Format1("GetSupportedPackets: unknown device %1%", device));
    return it->second;
}

void Seabat7KProcessingTools::AddTool(const std::string& tool)
{
    m_tools.push_back(tool);
    m_options[tool];
}

void Seabat7KProcessingTools::AddOption(const std::string& tool, const std::string& option,
                                        const std::vector<std::string>& packets,
                                        const std::optional<std::string>& preferred)
{
    m_options[tool].push_back(option);
    m_required[{tool, option}] = packets;
    m_preferred[{tool, option}] = preferred;
}

const std::vector<std::string>& Seabat7KProcessingTools::GetToolOptionNames(const std::string& tool) const
{
    const auto it = m_options.find(tool);
    if (it == m_options.end())
        Fail("Cannot find any processing tool options for " + tool);
    return it->second;
}

const std::vector<std::string>& Seabat7KProcessingTools::GetRequiredPackets(const std::string& tool,
                                                                            const std::string& option) const
{
    const auto it = m_required.find({tool, option});
    if (it == m_required.end())
        Fail(Format2("Cannot find required packets for processing tool %1% option %2%", tool, option));
    return it->second;
}

std::optional<std::string> Seabat7KProcessingTools::GetPreferred(const std::string& tool,
                                                                 const std::string& option) const
{
    const auto it = m_preferred.find({tool, option});
    if (it == m_preferred.end())
        Fail(Format2("Cannot find preferred for processing tool %1% option %2%", tool, option));
    return it->second;
}

// ---- Reader -------------------------------------------------------------------------

Seabat7KXmlReader::Seabat7KXmlReader(const std::string& path)
{
    if (std::string problem; !Zel::IsRegularFileToRead(path, &problem))
        Fail(path + ": cannot open file: " + problem);
    std::ifstream input(path, std::ios::binary);
    if (!input)
        Fail(path + ": cannot open file");
    Load(input);
}

Seabat7KXmlReader::Seabat7KXmlReader(std::istream& input) { Load(input); }

void Seabat7KXmlReader::Load(std::istream& input)
{
    const Seabat7KNode document = ReadSeabat7KNodes(input);
    const Seabat7KNode& root = Child(document, "Reson7kDriverSettings");

    auto packets = std::make_unique<Seabat7KPackets>();
    const Seabat7KNode& packetRoot = Child(root, "Packets");
    const std::pair<const char*, std::int32_t> categories[] = {
        {"Bathy", kBathy}, {"Snippet", kSnippet}, {"WaterColumn", kWaterColumn}, {"Other", kOther}};
    for (const auto& [element, code] : categories)
        for (const Seabat7KNode& packet : Child(packetRoot, element).children)
            packets->Add(code, Child(packet, "PacketId").text, Child(packet, "DisplayName").text);

    auto devices = std::make_unique<Seabat7KDevices>();
    for (const Seabat7KNode& device : Child(root, "Devices").children) {
        if (device.comment)
            continue;
        devices->Add(Child(device, "Name").text, ChildTexts(Child(device, "SupportedPackets")));
    }

    auto tools = std::make_unique<Seabat7KProcessingTools>();
    for (const Seabat7KNode& tool : Child(root, "Exports").children) {
        if (tool.comment)
            continue;
        const std::string name = Child(tool, "Name").text;
        tools->AddTool(name);
        for (const Seabat7KNode& option : Child(tool, "PacketCombinations").children) {
            if (option.comment)
                continue;
            std::optional<std::string> preferred;
            if (const Seabat7KNode* p = OptionalChild(option, "Preferred"))
                preferred = p->text;
            tools->AddOption(name, Child(option, "Name").text, ChildTexts(Child(option, "Packets")), preferred);
        }
    }
    if (!packets)
        Fail("Failed to create packets object");
    if (!devices)
        Fail("Failed to create devices object");
    if (!tools)
        Fail("Failed to create processing tools object");
    m_packets = std::move(packets);
    m_devices = std::move(devices);
    m_tools = std::move(tools);
}

// ---- Settings -------------------------------------------------------------------------

Seabat7KDriverSettings::Seabat7KDriverSettings(std::unique_ptr<Seabat7KXmlReader> reader) : m_reader(std::move(reader))
{
    if (!m_reader)
        Fail("invalid pointer to xml reader");
}

std::vector<std::string> Seabat7KDriverSettings::GetDevices() const
{
    std::vector<std::string> devices = m_reader->Devices().GetDeviceNames();
    if (m_custom)
        devices.push_back(*m_custom);
    return devices;
}

std::vector<std::string> Seabat7KDriverSettings::DevicePackets(const std::string& device) const
{
    if (m_custom && device == *m_custom)
        return m_reader->Packets().GetAllPackets();
    return m_reader->Devices().GetSupportedPackets(device);
}

bool Seabat7KDriverSettings::Offered(const std::string& tool, const std::string& option,
                                     const std::vector<std::string>& packets, int depth) const
{
    const Seabat7KProcessingTools& tools = m_reader->Tools();
    for (const std::string& p : tools.GetRequiredPackets(tool, option))
        if (std::find(packets.begin(), packets.end(), p) == packets.end())
            return false;
    const std::optional<std::string> preferred = tools.GetPreferred(tool, option);
    // A chain of preferences is followed only so far: a cycle in the file ends there.
    if (!preferred || depth >= kMaxPreferredDepth)
        return true;
    const auto& options = tools.GetToolOptionNames(tool);
    if (std::find(options.begin(), options.end(), *preferred) == options.end())
        return true;
    return !Offered(tool, *preferred, packets, depth + 1);
}

std::vector<std::string> Seabat7KDriverSettings::GetProcessingTools(const std::string& device) const
{
    const std::vector<std::string> packets = DevicePackets(device);
    std::vector<std::string> out;
    for (const std::string& tool : m_reader->Tools().GetToolNames()) {
        const auto& options = m_reader->Tools().GetToolOptionNames(tool);
        if (std::any_of(options.begin(), options.end(),
                        [&](const std::string& o) { return Offered(tool, o, packets, 0); }))
            out.push_back(tool);
    }
    out.push_back(kSeabatNone);
    return out;
}

std::vector<std::string> Seabat7KDriverSettings::GetToolOptions(const std::string& device,
                                                                const std::string& tool) const
{
    if (tool == kSeabatNone)
        return {kSeabatNone};
    const std::vector<std::string> packets = DevicePackets(device);
    std::vector<std::string> out;
    for (const std::string& option : m_reader->Tools().GetToolOptionNames(tool))
        if (Offered(tool, option, packets, 0))
            out.push_back(option);
    return out;
}

std::vector<std::string> Seabat7KDriverSettings::GetPacketsOfCategory(std::int32_t category,
                                                                      const std::string& device) const
{
    std::vector<std::string> out;
    for (const std::string& id : DevicePackets(device))
        if (m_reader->Packets().GetPacketType(id) == category)
            out.push_back(id);
    out.push_back(kSeabatNone);
    return out;
}

std::optional<std::string> Seabat7KDriverSettings::GetToolPacketOfCategory(std::int32_t category,
                                                                           const std::string& tool,
                                                                           const std::string& option) const
{
    if (tool == kSeabatNone)
        return std::nullopt;
    for (const std::string& id : m_reader->Tools().GetRequiredPackets(tool, option))
        if (m_reader->Packets().GetPacketType(id) == category)
            return id;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>>
Seabat7KDriverSettings::FindCombinations(const std::string& a, const std::string& b, const std::string& c) const
{
    std::set<std::string> wanted;
    for (const std::string* p : {&a, &b, &c})
        if (*p != kSeabatNone)
            wanted.insert(*p);
    std::vector<std::pair<std::string, std::string>> out;
    const Seabat7KProcessingTools& tools = m_reader->Tools();
    for (const std::string& tool : tools.GetToolNames())
        for (const std::string& option : tools.GetToolOptionNames(tool)) {
            const auto& required = tools.GetRequiredPackets(tool, option);
            if (required.size() == wanted.size() &&
                std::all_of(required.begin(), required.end(), [&](const std::string& p) { return wanted.count(p); }))
                out.emplace_back(tool, option);
        }
    return out;
}

std::string Seabat7KDriverSettings::GetPacketDisplayName(const std::string& id) const
{
    return id == kSeabatNone ? id : m_reader->Packets().GetPacketDisplayName(id);
}

std::string Seabat7KDriverSettings::GetPacketId(const std::string& displayName) const
{
    return displayName == kSeabatNone ? displayName : m_reader->Packets().GetPacketId(displayName);
}

std::vector<std::string> Seabat7KDriverSettings::GetPacketDisplayNames(const std::vector<std::string>& ids) const
{
    std::vector<std::string> out;
    for (const std::string& id : ids)
        out.push_back(GetPacketDisplayName(id));
    return out;
}

}  // namespace Zel::Drivers
