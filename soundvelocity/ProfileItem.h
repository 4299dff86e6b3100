#pragma once
// The velocity-profile item of a template (item type 22): header block 193 and
// one block 194 per depth/velocity pair, and the logic of the dialogs that edit
// and test it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/SurveyDataRecords.h"
#include "database/items/ItemData.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"
#include "soundvelocity/SoundVelocityTable.h"
#include "soundvelocity/VelocityProfile.h"

namespace Zel::Svp {

inline constexpr int32_t kProfileHeaderBlock = Codecs::VelocityProfileHeader::kId;
inline constexpr int32_t kProfilePairBlock = Codecs::VelocityProfilePoint::kId;
inline constexpr int32_t kProfileHeaderSize = static_cast<int32_t>(Codecs::VelocityProfileHeader::kSize);
inline constexpr int32_t kProfilePairSize = static_cast<int32_t>(Codecs::VelocityProfilePoint::kSize);
inline constexpr int32_t kProfileItemType = 22;

// The 16-byte angle record of the header.
using ProfileAngle = DmsRecord;

struct ProfileHeader {
    int32_t profileId = 1;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double seconds = 0.0;
    ProfileAngle latitude{0, 0, 0.0f, 'N'};
    ProfileAngle longitude{0, 0, 0.0f, 'E'};
    int32_t depthUnit = 25;
    int32_t velocityUnit = 19;
    float sdDepth = 0.0f;
    float sdVelocity = 0.0f;

    // From a block of at least kProfileHeaderSize bytes (std::out_of_range for a shorter one).
    static ProfileHeader Read(std::span<const uint8_t> block);
    // The item's header; the defaults without a header block.
    static ProfileHeader Of(const CItemData& item);
    // Writes the fields into a block of kProfileHeaderSize bytes, keeping its other bytes.
    void Write(std::span<uint8_t> block) const;
};

// The bytes of the item's header block; empty without one.
std::span<uint8_t> ProfileHeaderBytes(const CItemData& item);

struct ProfilePair {
    double depth = 0.0;
    double velocity = 0.0;
};

class CVelocityProfileItemModel {
public:
    // A new item (header with the given UTC date and time) or a copy of one.
    static void MakeNewItem(CItemData& item, int year, int month, int day, int hour, int minute);

    explicit CVelocityProfileItemModel(CItemData& item) : m_item(item) {}

    // The pairs of the header's profile, in block order.
    std::vector<ProfilePair> Pairs() const;
    // "%.2f" of depth and velocity per row.
    std::vector<std::pair<std::string, std::string>> ListRows() const;
    // The pair Add proposes; `selected` is the selected row or -1.
    ProfilePair AddProposal(int selected, double depthInterval) const;
    void AddPair(const ProfilePair& pair);
    void EditPair(int row, const ProfilePair& pair);
    // Removes the rows given (any order).
    void RemovePairs(std::vector<int> rows);
    // Takes the profile's samples (sorted by depth) as pairs; when pairs exist
    // the prompt asks Yes (overwrite), No (append) or Cancel. False when cancelled.
    bool ImportProfile(const CVelocityProfile& profile, IPrompt& prompt);
    // The default a-priori SDs in survey units: depth (observation 50, unit
    // kind 25) and velocity (observation 81, unit kind 19).
    static ProfilePair DefaultSds(const Zel::SurveyUnits& units);
    // The chart's labels "%.2lf": top depth, bottom depth, lowest and highest
    // velocity; empty below two pairs (nothing is drawn then).
    static std::vector<std::string> ChartLabels(const std::vector<ProfilePair>& pairs);
    // The checks of OK; empty when the header may be written, else the message.
    static std::string CheckHeader(const ProfileHeader& header);
    // Writes the header (CheckHeader first); the message when it is refused or the block is missing.
    std::string ApplyHeader(const ProfileHeader& header);

private:
    int32_t ProfileId() const;
    // Ordinals (from 1) of the pair blocks of this profile.
    std::vector<int> PairOrdinals() const;

    CItemData& m_item;
};

// The test of a profile by ray tracing.
struct ProfileTestResult {
    std::string uncorrectedX, uncorrectedZ, correctedX, correctedZ;
};
ProfileTestResult TestProfile(const std::vector<ProfilePair>& pairs, double referenceVelocity, double transducerDepth,
                              double angleDeg, double travelTime);

}  // namespace Zel::Svp
