/*
 * Keeps a velocity profile as typed blocks inside a CItemData record and runs the edits, checks
 * and test made on it. ProfileHeader is copied field by field to and from the header block, while
 * CVelocityProfileItemModel holds only a reference to the item and reads the blocks anew for each
 * call, so it has no cached state to refresh. Rows count from 0 over the pairs whose profile id
 * matches the header's; PairOrdinals turns them into block ordinals, which count from 1.
 * TestProfile works on plain pairs and needs no item.
 */
#include "soundvelocity/ProfileItem.h"

#include "database/codesets/ObservationTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace Zel::Svp {

namespace {

using Codecs::VelocityProfileHeader;
using Codecs::VelocityProfilePoint;

// The bytes of the ordinal-th block of the type; empty without one.
std::span<uint8_t> BlockBytes(const CItemData& item, int32_t type, int ordinal)
{
    const sP2Block* b = GetItemRecordBlockEntry(item.Record(), type, ordinal);
    return b ? b->Bytes() : std::span<uint8_t>();
}

// The pattern must take exactly one double; snprintf cuts the text after 63 characters.
std::string Fixed(const char* pattern, double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

}  // namespace

std::span<uint8_t> ProfileHeaderBytes(const CItemData& item) { return BlockBytes(item, kProfileHeaderBlock, 1); }

ProfileHeader ProfileHeader::Of(const CItemData& item)
{
    const std::span<const uint8_t> block = ProfileHeaderBytes(item);
    return block.empty() ? ProfileHeader() : Read(block);
}

ProfileHeader ProfileHeader::Read(std::span<const uint8_t> b)
{
    const VelocityProfileHeader r = VelocityProfileHeader::Read(b);
    ProfileHeader h;
    h.profileId = r.profileId;
    h.year = r.date[0];
    h.month = r.date[1];
    h.day = r.date[2];
    h.hour = r.hour;
    h.minute = r.minute;
    h.seconds = r.seconds;
    h.latitude = r.latitude;
    h.longitude = r.longitude;
    h.depthUnit = r.depthUnit;
    h.velocityUnit = r.velocityUnit;
    h.sdDepth = r.sdDepth;
    h.sdVelocity = r.sdVelocity;
    return h;
}

void ProfileHeader::Write(std::span<uint8_t> b) const
{
    VelocityProfileHeader r;
    r.profileId = profileId;
    r.date = {year, month, day};
    r.hour = hour;
    r.minute = minute;
    r.seconds = seconds;
    r.latitude = latitude;
    r.longitude = longitude;
    r.depthUnit = depthUnit;
    r.velocityUnit = velocityUnit;
    r.sdDepth = sdDepth;
    r.sdVelocity = sdVelocity;
    r.WriteTo(b);
}

// Gives the item a header and no pairs. Apart from date and time the header has the defaults of
// ProfileHeader, including standard deviations of 0, which CheckHeader refuses until they are set.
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
    h.Write(block);
    // Added after AssignRecord, so that the block goes into the new record.
    item.AddBlock(kProfileHeaderBlock, block.data(), kProfileHeaderSize);
}

ProfilePair CVelocityProfileItemModel::DefaultSds(const Zel::SurveyUnits& units)
{
    return {GetDefaultObservationSdInUnits(50, 25, 0.0, units), GetDefaultObservationSdInUnits(81, 19, 0.0, units)};
}

// The depths are those of the first and last pair as given, so the pairs must already be in depth
// order; only the velocities are searched for their extremes.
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

// Without a header block the id is 1, the same as the default in ProfileHeader. AddPair and
// PairOrdinals both use this value, so pairs added without a header are still found.
int32_t CVelocityProfileItemModel::ProfileId() const
{
    const std::span<const uint8_t> header = ProfileHeaderBytes(m_item);
    return !header.empty() ? VelocityProfileHeader::Read(header).profileId : 1;
}

// The position in the result is the row and the value is the block ordinal. With header id 1 and
// pair blocks of ids 1, 2, 1 the result is {1, 3}, so row 1 means block 3.
std::vector<int> CVelocityProfileItemModel::PairOrdinals() const
{
    std::vector<int> ordinals;
    const int32_t id = ProfileId();
    const int n = m_item.CountBlocks(kProfilePairBlock);
    for (int i = 1; i <= n; ++i) {
        const std::span<const uint8_t> b = BlockBytes(m_item, kProfilePairBlock, i);
        if (!b.empty() && VelocityProfilePoint::Read(b).profileId == id)
            ordinals.push_back(i);
    }
    return ordinals;
}

std::vector<ProfilePair> CVelocityProfileItemModel::Pairs() const
{
    std::vector<ProfilePair> pairs;
    for (int ordinal : PairOrdinals()) {
        const VelocityProfilePoint p = VelocityProfilePoint::Read(BlockBytes(m_item, kProfilePairBlock, ordinal));
        pairs.push_back({p.depth, p.velocity});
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

// An inner row proposes the midpoint to the row above: depths 10 and 20 with velocities 1500 and
// 1504 give 15 and 1502. The first of several rows proposes depth 0 at its own velocity; a
// selected last or only row gives zeros.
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
    // With nothing selected the last spacing is repeated: depths 10 and 20 propose 30 at the last
    // velocity. A single pair has no spacing, so depthInterval is used.
    const double step = n >= 2 ? last.depth - pairs[static_cast<size_t>(n - 2)].depth : depthInterval;
    return {last.depth + step, last.velocity};
}

void CVelocityProfileItemModel::AddPair(const ProfilePair& pair)
{
    std::vector<uint8_t> block(kProfilePairSize, 0);
    VelocityProfilePoint p;
    p.profileId = ProfileId();
    // The block stores floats, so a value read back may differ slightly from the double given.
    p.depth = static_cast<float>(pair.depth);
    p.velocity = static_cast<float>(pair.velocity);
    p.WriteTo(block);
    m_item.AddBlock(kProfilePairBlock, block.data(), kProfilePairSize);
}

// Rewrites the block in place. Reading it first keeps the profile id, without which the pair would
// drop out of the rows; a row out of range is ignored.
void CVelocityProfileItemModel::EditPair(int row, const ProfilePair& pair)
{
    const std::vector<int> ordinals = PairOrdinals();
    if (row < 0 || row >= static_cast<int>(ordinals.size()))
        return;
    const std::span<uint8_t> b = BlockBytes(m_item, kProfilePairBlock, ordinals[static_cast<size_t>(row)]);
    VelocityProfilePoint p = VelocityProfilePoint::Read(b);
    p.depth = static_cast<float>(pair.depth);
    p.velocity = static_cast<float>(pair.velocity);
    p.WriteTo(b);
}

void CVelocityProfileItemModel::RemovePairs(std::vector<int> rows)
{
    const std::vector<int> ordinals = PairOrdinals();
    // Ordinals are looked up once, so deletion must run from the highest down: removing an earlier
    // block first would shift the later ones. For ordinals {1, 3, 4} and rows {0, 2}, block 4 goes
    // before block 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // A row given twice would otherwise delete the block that moved into the freed place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(ordinals.size()))
            m_item.DeleteBlock(kProfilePairBlock, ordinals[static_cast<size_t>(row)]);
}

bool CVelocityProfileItemModel::ImportProfile(const CVelocityProfile& read, IPrompt& prompt)
{
    // Sorting works on a copy, so the caller's profile keeps its order.
    CVelocityProfile profile(read);
    profile.SortByField(SvpDepth);
    if (!PairOrdinals().empty()) {
        const int answer =
            prompt.Show("Current profile already contains entries.\nSelect Yes to overwrite all.\n"
                        "Select No to append the file entries or select Cancel to quit.\n",
                        "Sound Velocity Profile Definition", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
        // Cancel leaves before anything is changed. Any answer other than Cancel and Yes appends,
        // and the new pairs are not merged by depth with the old ones.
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
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(header.sdDepth > 0.0f) || !(header.sdVelocity > 0.0f))
        return "Standard Deviation should be positive number";
    if (header.year > 2037)
        return "Date should be a valid number";
    return std::string();
}

// Nothing is written unless the check passes and the block exists. The profile id is taken from
// the argument, while each pair block carries its own copy, so pass the id already stored or the
// existing pairs no longer match.
std::string CVelocityProfileItemModel::ApplyHeader(const ProfileHeader& header)
{
    const std::string refused = CheckHeader(header);
    if (!refused.empty())
        return refused;
    const std::span<uint8_t> block = ProfileHeaderBytes(m_item);
    if (block.empty())
        return "Cannot apply sound velocity profile. Missing database record.";
    // The seconds and the units stay as stored.
    const ProfileHeader stored = ProfileHeader::Read(block);
    ProfileHeader h = header;
    h.seconds = stored.seconds;
    h.depthUnit = stored.depthUnit;
    h.velocityUnit = stored.velocityUnit;
    h.Write(block);
    return std::string();
}

ProfileTestResult TestProfile(const std::vector<ProfilePair>& pairs, double referenceVelocity, double transducerDepth,
                              double angleDeg, double travelTime)
{
    ProfileTestResult r;
    const double theta = angleDeg * 0.017453292519943295;
    // Straight ray at the reference velocity: 30 degrees, 1500 and 0.1 s give a path of 150, so x
    // is 75.000 and z 129.904.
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
    // The reference velocity still counts when only one pair is given: the table then has no
    // layers and RayTrace uses this default.
    table->SetDefaultVelocity(referenceVelocity);
    table->SetPairs(static_cast<int>(pairs.size()), depths.data(), velocities.data());
    // SetPairs has built the layers for depth 0, so they are rebuilt here for the real transducer
    // depth before tracing.
    table->BuildLayers(transducerDepth);
    double x = 0.0;
    double z = 0.0;
    table->RayTrace(angleDeg, travelTime, x, z);
    r.correctedX = Fixed("%.3lf", x);
    r.correctedZ = Fixed("%.3lf", z);
    return r;
}

}  // namespace Zel::Svp
