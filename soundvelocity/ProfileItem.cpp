#include "soundvelocity/ProfileItem.h"

#include "database/codesets/ObservationTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace Zel::Svp {

namespace {

template <typename T>
T Get(const uint8_t* p, size_t offset)
{
    T v{};
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

template <typename T>
void Put(uint8_t* p, size_t offset, T v)
{
    std::memcpy(p + offset, &v, sizeof v);
}

ProfileAngle GetAngle(const uint8_t* p, size_t offset)
{
    return {Get<int32_t>(p, offset), Get<int32_t>(p, offset + 4), Get<float>(p, offset + 8),
            static_cast<char>(p[offset + 12])};
}

void PutAngle(uint8_t* p, size_t offset, const ProfileAngle& a)
{
    Put(p, offset, a.degrees);
    Put(p, offset + 4, a.minutes);
    Put(p, offset + 8, a.seconds);
    p[offset + 12] = static_cast<uint8_t>(a.hemisphere);
    p[offset + 13] = p[offset + 14] = p[offset + 15] = 0;
}

std::string Fixed(const char* pattern, double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

}  // namespace

ProfileHeader ProfileHeader::Read(const uint8_t* b)
{
    ProfileHeader h;
    h.profileId = Get<int32_t>(b, 0);
    h.year = Get<int32_t>(b, 4);
    h.month = Get<int32_t>(b, 8);
    h.day = Get<int32_t>(b, 12);
    h.hour = Get<int32_t>(b, 16);
    h.minute = Get<int32_t>(b, 20);
    h.seconds = Get<double>(b, 24);
    h.latitude = GetAngle(b, 32);
    h.longitude = GetAngle(b, 48);
    h.depthUnit = Get<int32_t>(b, 64);
    h.velocityUnit = Get<int32_t>(b, 68);
    h.sdDepth = Get<float>(b, 92);
    h.sdVelocity = Get<float>(b, 96);
    return h;
}

void ProfileHeader::Write(uint8_t* b) const
{
    Put(b, 0, profileId);
    Put(b, 4, year);
    Put(b, 8, month);
    Put(b, 12, day);
    Put(b, 16, hour);
    Put(b, 20, minute);
    Put(b, 24, seconds);
    PutAngle(b, 32, latitude);
    PutAngle(b, 48, longitude);
    Put(b, 64, depthUnit);
    Put(b, 68, velocityUnit);
    Put(b, 92, sdDepth);
    Put(b, 96, sdVelocity);
}

void CVelocityProfileItemModel::MakeNewItem(CItemData& item, int year, int month, int day, int hour, int minute)
{
    sItemData record;
    ResetItemRecord(record);
    record.type = kProfileItemType;
    item.AssignRecord(record);
    std::vector<uint8_t> block(kProfileHeaderSize, 0);
    ProfileHeader h;
    h.year = year;
    h.month = month;
    h.day = day;
    h.hour = hour;
    h.minute = minute;
    h.Write(block.data());
    item.AddBlock(kProfileHeaderBlock, block.data(), kProfileHeaderSize);
}

ProfilePair CVelocityProfileItemModel::DefaultSds(const Zel::SurveyUnits& units)
{
    return {GetDefaultObservationSdInUnits(50, 25, 0.0, units), GetDefaultObservationSdInUnits(81, 19, 0.0, units)};
}

std::vector<std::string> CVelocityProfileItemModel::ChartLabels(const std::vector<ProfilePair>& pairs)
{
    if (pairs.size() < 2)
        return {};
    double low = pairs.front().velocity;
    double high = low;
    for (const ProfilePair& p : pairs) {
        low = std::min(low, p.velocity);
        high = std::max(high, p.velocity);
    }
    return {Fixed("%.2lf", pairs.front().depth), Fixed("%.2lf", pairs.back().depth), Fixed("%.2lf", low),
            Fixed("%.2lf", high)};
}

int32_t CVelocityProfileItemModel::ProfileId() const
{
    const uint8_t* header = m_item.GetBlock(kProfileHeaderBlock, 1);
    return header != nullptr ? Get<int32_t>(header, 0) : 1;
}

std::vector<int> CVelocityProfileItemModel::PairOrdinals() const
{
    std::vector<int> ordinals;
    const int32_t id = ProfileId();
    const int n = m_item.CountBlocks(kProfilePairBlock);
    for (int i = 1; i <= n; ++i) {
        const uint8_t* b = m_item.GetBlock(kProfilePairBlock, i);
        if (b != nullptr && Get<int32_t>(b, 0) == id)
            ordinals.push_back(i);
    }
    return ordinals;
}

std::vector<ProfilePair> CVelocityProfileItemModel::Pairs() const
{
    std::vector<ProfilePair> pairs;
    for (int ordinal : PairOrdinals()) {
        const uint8_t* b = m_item.GetBlock(kProfilePairBlock, ordinal);
        pairs.push_back({Get<float>(b, 4), Get<float>(b, 8)});
    }
    return pairs;
}

std::vector<std::pair<std::string, std::string>> CVelocityProfileItemModel::ListRows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const ProfilePair& p : Pairs())
        rows.emplace_back(Fixed("%.2f", p.depth), Fixed("%.2f", p.velocity));
    return rows;
}

ProfilePair CVelocityProfileItemModel::AddProposal(int selected, double depthInterval) const
{
    const std::vector<ProfilePair> pairs = Pairs();
    const int n = static_cast<int>(pairs.size());
    if (selected >= 0 && selected < n) {
        const auto r = static_cast<size_t>(selected);
        if (selected > 0 && selected < n - 1)
            return {(pairs[r].depth + pairs[r - 1].depth) / 2.0, (pairs[r].velocity + pairs[r - 1].velocity) / 2.0};
        if (selected == 0 && n > 1)
            return {0.0, pairs[r].velocity};
        return {};
    }
    if (n == 0)
        return {};
    const ProfilePair& last = pairs.back();
    const double step = n >= 2 ? last.depth - pairs[static_cast<size_t>(n - 2)].depth : depthInterval;
    return {last.depth + step, last.velocity};
}

void CVelocityProfileItemModel::AddPair(const ProfilePair& pair)
{
    std::vector<uint8_t> block(kProfilePairSize, 0);
    Put(block.data(), 0, ProfileId());
    Put(block.data(), 4, static_cast<float>(pair.depth));
    Put(block.data(), 8, static_cast<float>(pair.velocity));
    m_item.AddBlock(kProfilePairBlock, block.data(), kProfilePairSize);
}

void CVelocityProfileItemModel::EditPair(int row, const ProfilePair& pair)
{
    const std::vector<int> ordinals = PairOrdinals();
    if (row < 0 || row >= static_cast<int>(ordinals.size()))
        return;
    uint8_t* b = m_item.GetBlock(kProfilePairBlock, ordinals[static_cast<size_t>(row)]);
    Put(b, 4, static_cast<float>(pair.depth));
    Put(b, 8, static_cast<float>(pair.velocity));
}

void CVelocityProfileItemModel::RemovePairs(std::vector<int> rows)
{
    const std::vector<int> ordinals = PairOrdinals();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(ordinals.size()))
            m_item.DeleteBlock(kProfilePairBlock, ordinals[static_cast<size_t>(row)]);
}

bool CVelocityProfileItemModel::ImportProfile(const CVelocityProfile& read, IPrompt& prompt)
{
    CVelocityProfile profile(read);
    profile.SortByField(SvpDepth);
    if (!PairOrdinals().empty()) {
        const int answer = prompt.Show("Current profile already contains entries.\nSelect Yes to overwrite all.\n"
                                       "Select No to append the file entries or select Cancel to quit.\n",
                                       "Sound Velocity Profile Definition",
                                       MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            std::vector<int> all(PairOrdinals().size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<int>(i);
            RemovePairs(all);
        }
    }
    for (const auto& item : profile.Items())
        AddPair({item.depth, item.velocity});
    return true;
}

std::string CVelocityProfileItemModel::CheckHeader(const ProfileHeader& header)
{
    if (!(header.sdDepth > 0.0f) || !(header.sdVelocity > 0.0f))
        return "Standard Deviation should be positive number";
    if (header.year > 2037)
        return "Date should be a valid number";
    return std::string();
}

std::string CVelocityProfileItemModel::ApplyHeader(const ProfileHeader& header)
{
    const std::string refused = CheckHeader(header);
    if (!refused.empty())
        return refused;
    uint8_t* block = m_item.GetBlock(kProfileHeaderBlock, 1);
    if (block == nullptr)
        return "Cannot apply sound velocity profile. Missing database record.";
    ProfileHeader h = header;
    h.seconds = Get<double>(block, 24);  // the seconds stay as stored
    h.depthUnit = Get<int32_t>(block, 64);
    h.velocityUnit = Get<int32_t>(block, 68);
    h.Write(block);
    return std::string();
}

ProfileTestResult TestProfile(const std::vector<ProfilePair>& pairs, double referenceVelocity,
                              double transducerDepth, double angleDeg, double travelTime)
{
    ProfileTestResult r;
    const double theta = angleDeg * 0.017453292519943295;
    const double s = referenceVelocity * travelTime;
    r.uncorrectedX = Fixed("%.3lf", std::sin(theta) * s);
    r.uncorrectedZ = Fixed("%.3lf", std::cos(theta) * s);
    if (pairs.empty()) {
        r.correctedX = r.correctedZ = "N/A";
        return r;
    }
    auto table = std::make_unique<CSoundVelocityTable>();
    std::vector<double> depths;
    std::vector<double> velocities;
    for (const ProfilePair& p : pairs) {
        depths.push_back(p.depth);
        velocities.push_back(p.velocity);
    }
    table->SetDefaultVelocity(referenceVelocity);
    table->SetPairs(static_cast<int>(pairs.size()), depths.data(), velocities.data());
    table->BuildLayers(transducerDepth);
    double x = 0.0;
    double z = 0.0;
    table->RayTrace(angleDeg, travelTime, x, z);
    r.correctedX = Fixed("%.3lf", x);
    r.correctedZ = Fixed("%.3lf", z);
    return r;
}

}  // namespace Zel::Svp
