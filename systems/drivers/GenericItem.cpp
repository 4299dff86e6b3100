#include "systems/drivers/GenericItem.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "database/codesets/TypeCodes.h"

namespace {

struct CodeName {
    std::int32_t code;
    const char* name;
};

const CodeName kKinds[] = {
    {0, "System Time"},
    {1, "System Date"},
    {10, "Value"},
    {11, "Gyro Value"},
    {12, "Tide Value"},
    {13, "ROV Depth"},
    {14, "ROV Altitude"},
    {15, "Quality Indicator"},
    {16, "Dredging Sensor Value"},
    {17, "Draft"},
    {18, "Sound Velocity"},
    {19, "Pressure"},
    {20, "Heave Value"},
    {21, "Pitch Value"},
    {22, "Roll Value"},
    {23, "Quality Indicator Heave"},
    {24, "Quality Indicator Pitch"},
    {25, "Quality Indicator Roll"},
    {30, "Depth"},
    {31, "Signal Quality"},
    {40, "Calculation Mode"},
    {41, "Easting"},
    {42, "Height"},
    {43, "Hemisphere (N/S)"},
    {44, "Hemisphere (E/W)"},
    {45, "Latitude"},
    {46, "Longitude"},
    {47, "Northing"},
    {48, "SD Height"},
    {49, "SD Latitude"},
    {50, "SD Longitude"},
    {51, "SD Semi-Major Axis"},
    {52, "SD Semi-Minor Axis"},
    {53, "SD Theta (Azimuth)"},
    {54, "RMS Position (3D)"},
    {55, "PDOP (3D)"},
    {56, "HDOP (2D)"},
    {57, "VDOP (1D)"},
    {58, "Satellite Count"},
    {59, "Diff Corr Age"},
    {60, "DX"},
    {61, "DY"},
    {62, "DZ"},
    {63, "Quality"},
    {70, "Magnetic Field [nanoTesla]"},
    {71, "Magnetic Field Quality"},
    {100, "Angle X"},
    {101, "Angle Y"},
    {102, "Angle Z"},
    {103, "Quality Indicator Angle X"},
    {104, "Quality Indicator Angle Y"},
    {105, "Quality Indicator Angle Z"},
};

const CodeName kEncodings[] = {{0, "ASCII"}, {1, "HEX"},           {2, "BINARY"},
                               {3, "IEEE"},  {4, "Sine of Angle"}, {5, "EXPONENTIAL"}};

const CodeName kMasks[] = {
    {10, "HHMMSSnxs"},   {11, "HHMMSS.nxs"},  {12, "HHMMnxm"},      {13, "HHMM.nxm"},   {14, "HHnxh"},
    {15, "HH.nxh"},      {16, "HH:MM:SSnxs"}, {17, "HH:MM:SS.nxs"}, {18, "HH:MMnxm"},   {19, "HH:MM.nxm"},
    {30, "DDMMYY"},      {31, "DD/MM/YY"},    {32, "DD-MM-YY"},     {33, "DDMMYYYY"},   {34, "DD/MM/YYYY"},
    {35, "DD-MM-YYYY"},  {36, "MMDDYY"},      {37, "MM/DD/YY"},     {38, "MM-DD-YY"},   {39, "MMDDYYYY"},
    {40, "MM/DD/YYYY"},  {41, "MM-DD-YYYY"},  {42, "YYMMDD"},       {43, "YY/MM/DD"},   {44, "YY-MM-DD"},
    {45, "YYDDMM"},      {46, "YY/DD/MM"},    {47, "YY-DD-MM"},     {48, "YYYYMMDD"},   {49, "YYYY/MM/DD"},
    {50, "YYYY-MM-DD"},  {51, "YYYYDDMM"},    {52, "YYYY/DD/MM"},   {53, "YYYY-DD-MM"}, {70, "DDMMSSnxs"},
    {71, "DDMMSS.nxs"},  {72, "DDMMnxm"},     {73, "DDMM.nxm"},     {74, "DDnxd"},      {75, "DD.nxd"},
    {76, "MMMMSSnxs"},   {77, "MMMMSS.nxs"},  {78, "MMMMnxm"},      {79, "MMMM.nxm"},   {90, "DDDMMSSnxs"},
    {91, "DDDMMSS.nxs"}, {92, "DDDMMnxm"},    {93, "DDDMM.nxm"},    {94, "DDDnxd"},     {95, "DDD.nxd"},
    {96, "MMMMMSSnxs"},  {97, "MMMMMSS.nxs"}, {98, "MMMMMnxm"},     {99, "MMMMM.nxm"},
};

template <std::size_t N>
std::string NameOf(const CodeName (&table)[N], std::int32_t code)
{
    for (const CodeName& entry : table)
        if (entry.code == code)
            return entry.name;
    return {};
}

template <std::size_t N>
std::int32_t CodeOf(const CodeName (&table)[N], const std::string& name, std::int32_t fallback)
{
    for (const CodeName& entry : table)
        if (name == entry.name)
            return entry.code;
    return fallback;
}

}  // namespace

CGenericItem::CGenericItem(std::int32_t systemId, std::int32_t kind)
    : systemId(systemId),
      kind(kind),
      encoding(0),
      mask(0),
      position(1),
      length(0),
      factor(1.0),
      slotNumber(-1),
      obsName(KindName(kind))
{
}

std::string CGenericItem::KindName(std::int32_t kind) { return NameOf(kKinds, kind); }
std::int32_t CGenericItem::KindFromName(const std::string& name) { return CodeOf(kKinds, name, -1); }
std::string CGenericItem::EncodingName(std::int32_t encoding) { return NameOf(kEncodings, encoding); }
std::int32_t CGenericItem::EncodingFromName(const std::string& name) { return CodeOf(kEncodings, name, -1); }
std::string CGenericItem::MaskName(std::int32_t mask) { return NameOf(kMasks, mask); }
std::int32_t CGenericItem::MaskFromName(const std::string& name) { return CodeOf(kMasks, name, 0); }

void CGenericItem::ParseKind(const std::string& text) { kind = KindFromName(text); }
void CGenericItem::ParseEncoding(const std::string& text) { encoding = EncodingFromName(text); }
void CGenericItem::ParseMask(const std::string& text) { mask = MaskFromName(text); }
std::string CGenericItem::GetKindName() const { return KindName(kind); }
std::string CGenericItem::GetEncodingName() const { return EncodingName(encoding); }
std::string CGenericItem::GetMaskName() const { return MaskName(mask); }

bool IsQualityItemKind(std::int32_t kind) { return kind == 15 || kind == 103 || kind == 104 || kind == 105; }

CGenericItem* CGenericItemList::AddNew(std::int32_t systemId, std::int32_t kind)
{
    auto item = std::make_unique<CGenericItem>(systemId, kind);
    item->number = ++m_highestNumber;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

CGenericItem* CGenericItemList::Add(std::unique_ptr<CGenericItem> item)
{
    if (!item)
        return nullptr;
    m_highestNumber = std::max(m_highestNumber, item->number);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

CGenericItem* CGenericItemList::Find(std::int32_t number) const
{
    for (const auto& item : m_items)
        if (item->number == number)
            return item.get();
    return nullptr;
}

std::int32_t CGenericItemList::FindPosition(std::int32_t number) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->number == number)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool CGenericItemList::Remove(std::int32_t number)
{
    const std::int32_t position = FindPosition(number);
    if (position < 0)
        return false;
    CGenericItem* item = m_items[static_cast<std::size_t>(position)].get();
    std::erase_if(m_links, [item](const LinkPair& link) { return link.first == item || link.second == item; });
    m_items.erase(m_items.begin() + position);
    return true;
}

void CGenericItemList::RemoveAll()
{
    m_links.clear();
    m_items.clear();
}

void CGenericItemList::Renumber()
{
    std::int32_t number = 0;
    for (auto& item : m_items)
        item->number = ++number;
    m_highestNumber = number;
}

void CGenericItemList::Link(CGenericItem* first, CGenericItem* second)
{
    if (!first || !second)
        return;
    for (const auto& link : m_links)
        if (link.first == first)
            return;
    m_links.emplace_back(first, second);
}

bool CGenericItemList::IsLinked(const CGenericItem* item) const { return FindLink(item).first != nullptr; }

bool CGenericItemList::IsLinkedTo(const CGenericItem* first, const CGenericItem* second) const
{
    for (const auto& link : m_links)
        if (link.first == first)
            return link.second == second;
    return false;
}

CGenericItemList::LinkPair CGenericItemList::FindLink(const CGenericItem* item) const
{
    if (!item)
        return {nullptr, nullptr};
    for (const auto& link : m_links)
        if (link.first == item)
            return link;
    for (const auto& link : m_links)
        if (link.second == item)
            return link;
    return {nullptr, nullptr};
}

void CGenericItemList::Unlink(const CGenericItem* item)
{
    const LinkPair link = FindLink(item);
    if (!link.first)
        return;
    std::erase_if(m_links, [&link](const LinkPair& l) { return l == link; });
}

void CGenericItemList::AutoLink()
{
    // Each item links the first unlinked item of its system and slot, in list
    // order; items only become linked here, so each group is walked once.
    std::set<const CGenericItem*> linked;
    for (const auto& [first, second] : m_links) {
        linked.insert(first);
        linked.insert(second);
    }
    std::map<std::pair<std::int32_t, std::int32_t>, std::deque<CGenericItem*>> groups;
    for (const auto& item : m_items)
        if (!linked.count(item.get()))
            groups[{item->systemId, item->slotNumber}].push_back(item.get());
    for (const auto& a : m_items) {
        if (IsQualityItemKind(a->kind) || linked.count(a.get()))
            continue;
        std::deque<CGenericItem*>& group = groups[{a->systemId, a->slotNumber}];
        while (!group.empty() && linked.count(group.front()))
            group.pop_front();
        auto b = group.begin();
        while (b != group.end() && (*b == a.get() || linked.count(*b)))
            ++b;
        if (b == group.end())
            continue;
        Link(a.get(), *b);
        linked.insert(a.get());
        linked.insert(*b);
    }
}

void CGenericItemList::AssignSlots(std::int32_t kind)
{
    std::vector<sItemSlotInfo> infos;
    for (const auto& item : m_items)
        if (item->kind == kind)
            infos.push_back({item->number, item->position});
    std::stable_sort(infos.begin(), infos.end(),
                     [](const sItemSlotInfo& a, const sItemSlotInfo& b) { return a.position < b.position; });
    // By number, the first item of a number as Find gives it.
    std::map<std::int32_t, CGenericItem*> byNumber;
    for (const auto& item : m_items)
        byNumber.emplace(item->number, item.get());
    for (std::size_t i = 0; i < infos.size(); ++i)
        if (CGenericItem* item = byNumber[infos[i].number])
            item->slotNumber = static_cast<std::int32_t>(i);
}

void CGenericItemList::AssignAllSlots()
{
    for (std::int32_t kind : {10, 12, 16, 15, 30, 31, 70, 71})
        AssignSlots(kind);
}

void CGenericItemList::SyncLinkedSlots()
{
    for (const auto& [first, second] : m_links)
        second->slotNumber = first->slotNumber;
}

bool IsObservationTypeEditable(std::int32_t systemType)
{
    switch (systemType) {
    case stSurfaceNavigation:
    case stTideGauge:
    case stMiscellaneous:
    case stLayback:
    case stSpeedLog:
    case stDredgingSensor:
    case stAccelerationVelocity: return true;
    default: return false;
    }
}
