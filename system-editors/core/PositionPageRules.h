#pragma once
// The rules of the position system page, without widgets: the position record
// in its three stored forms (258 current, 205 and 73 older), read into the
// values the page shows, the checks and the write of a save, and the unit
// change of the standard deviations.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CItemData;
class ItemQueries;

namespace Zel::SystemEditors {

inline constexpr std::int32_t kPositionBlock = 258, kPositionBlock205 = 205, kPositionBlock73 = 73;
inline constexpr std::size_t kPositionSize = 712;

// Receiver number from a slot text: the sum of (character - 32). "AB" and "BA"
// give one number; kept as stored templates rely on it.
std::int32_t ReceiverNumberFromText(const std::string& text);

struct PositionValues {
    std::int32_t form = 0;  // 258, 205 or 73
    std::int32_t objectId = -1;
    std::int32_t nodeId = -1;
    std::int32_t receiver = 0;
    std::string receiverText;
    std::int32_t datumIndex = 0;  // the height reference's datum index
    std::int32_t vertical = 0;
    std::int32_t level = 1000;
    std::string verticalFile, levelFile;
    double heightOffset = 0.0;
    std::int32_t unit = 0;
    float sdHorizontal = 0.0f, sdVertical = 0.0f;
    std::string name;
    bool hasUnit = false;
    bool heightsEnabled = true;
};

class PositionModel {
public:
    // `system` is the sheet's copy of the system item; `itemIndex` its index in
    // the document (-1 for a new system).
    PositionModel(ItemQueries& doc, CItemData& system, int itemIndex);

    // Reads the record (or makes a new 258 record; then `created` is set).
    // `firstNewActivation`: the driver's SD defaults apply.
    PositionValues Load(bool firstNewActivation, bool* created = nullptr);
    // SDs divided by factor(new) / factor(old) when the record has a unit field.
    void ChangeUnit(PositionValues& v, std::int32_t unit) const;

    struct Refusal {
        enum class Field { Datum, Vertical, Level, Receiver, SdHorizontal, SdVertical };
        std::string message;
        Field field;
    };
    // Checks and writes. `horizontalDatum`: the chosen datum entry's data (-1
    // none); `receiverChoice`: the chosen slot name when the receiver list is
    // shown (nullopt: the plain number is used).
    std::optional<Refusal> Save(PositionValues v, std::int32_t horizontalDatum, bool verticalChosen, bool levelChosen,
                                const std::optional<std::string>& receiverChoice);

private:
    ItemQueries& m_doc;
    CItemData& m_system;
    int m_index;
};

inline constexpr const char* kDuplicateReceiverMessage =
    "Please enter a different receiver number.\nPositioning systems defined on the same node must have a different "
    "receiver number.";

}  // namespace Zel::SystemEditors
