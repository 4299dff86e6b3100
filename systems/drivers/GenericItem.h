#pragma once
// The items of a generic (user-defined) driver: one value each that the
// driver takes out of its sensor's messages, with its kind, place in the
// message, encoding, scaling and limits, and the observation it feeds. The
// item list numbers, links and assigns slots to the items.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGenericItem {
public:
    // Fields left for the reader to fill.
    CGenericItem() = default;
    // A new item of a kind: ASCII, position 1, factor 1, no slot, named after its kind.
    CGenericItem(std::int32_t systemId, std::int32_t kind);

    std::unique_ptr<CGenericItem> Clone() const { return std::make_unique<CGenericItem>(*this); }

    // From the file texts (exact comparison); an unknown text gives -1 (kind,
    // encoding) or 0 (mask).
    void ParseKind(const std::string& text);
    void ParseEncoding(const std::string& text);
    void ParseMask(const std::string& text);
    std::string GetKindName() const;
    std::string GetEncodingName() const;
    std::string GetMaskName() const;

    static std::string KindName(std::int32_t kind);
    static std::int32_t KindFromName(const std::string& name);
    static std::string EncodingName(std::int32_t encoding);
    static std::int32_t EncodingFromName(const std::string& name);
    static std::string MaskName(std::int32_t mask);
    static std::int32_t MaskFromName(const std::string& name);

    std::int32_t number = 0;
    std::int32_t systemId = 0;
    std::int32_t kind = 0;
    std::int32_t encoding = 0;
    std::int32_t mask = 0;
    std::int32_t position = 0;
    std::int32_t length = 0;
    double factor = 0.0;
    std::int32_t minValueFlag = 0;
    std::int32_t maxValueFlag = 0;
    double minValue = 0.0;
    double maxValue = 0.0;
    std::int32_t slotNumber = -1;
    std::string obsName;
    std::string node;
};

// Kinds that are never the first item of a link.
bool IsQualityItemKind(std::int32_t kind);

struct sItemSlotInfo {
    std::int32_t number = 0;
    std::int32_t position = 0;
};

// The items of one definition, in order; owns them.
class CGenericItemList {
public:
    using LinkPair = std::pair<CGenericItem*, CGenericItem*>;

    CGenericItemList() = default;
    CGenericItemList(const CGenericItemList&) = delete;
    CGenericItemList& operator=(const CGenericItemList&) = delete;

    CGenericItem* AddNew(std::int32_t systemId, std::int32_t kind);
    CGenericItem* Add(std::unique_ptr<CGenericItem> item);
    bool Contains(std::int32_t number) const { return Find(number) != nullptr; }
    CGenericItem* Find(std::int32_t number) const;
    // The position in the list; -1 when none.
    std::int32_t FindPosition(std::int32_t number) const;
    // Deletes the first item of the number and every link that holds it.
    bool Remove(std::int32_t number);
    // Deletes every item and link; the highest number stays.
    void RemoveAll();
    void Renumber();

    // Adds the pair when both are given and `first` has no pair as first yet.
    void Link(CGenericItem* first, CGenericItem* second);
    bool IsLinked(const CGenericItem* item) const;
    bool IsLinkedTo(const CGenericItem* first, const CGenericItem* second) const;
    // The pair with the item as first, else as second; a pair of nulls when none.
    LinkPair FindLink(const CGenericItem* item) const;
    void Unlink(const CGenericItem* item);
    void AutoLink();
    void AssignSlots(std::int32_t kind);
    void AssignAllSlots();
    void SyncLinkedSlots();

    std::size_t GetCount() const { return m_items.size(); }
    CGenericItem* At(std::size_t index) const { return m_items.at(index).get(); }
    std::int32_t HighestNumber() const { return m_highestNumber; }
    const std::vector<LinkPair>& Links() const { return m_links; }

private:
    std::vector<std::unique_ptr<CGenericItem>> m_items;
    std::int32_t m_highestNumber = 0;
    std::vector<LinkPair> m_links;  // in the order they were made
};

// Whether the define-observations dialog lets the user change the
// observation type of a restricted observation of this system type.
bool IsObservationTypeEditable(std::int32_t systemType);
