#pragma once
// The history of a template database: 20 slots of 564 bytes, slot 0 the
// header (its key value counts the used slots), slots 1 to 19 one per action.
// Stored as block 35; older databases kept 104-byte records in block 8.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/ZelTime.h"

class CZELFile;

struct sHisEntry {
    static constexpr std::size_t kSize = 564;
    static constexpr std::size_t kOldSize = 104;
    static constexpr std::size_t kTextCapacity = 260;

    std::array<std::uint8_t, kSize> bytes{};

    std::int32_t Version() const;
    std::int32_t Action() const;
    std::int32_t Key() const;
    SYSTEMTIME FirstTime() const;  // UTC
    SYSTEMTIME LastTime() const;
    // Texts as UTF-8 (stored in the legacy code page).
    std::string User() const;
    std::string Comment() const;

    void SetVersion(std::int32_t v);
    void SetAction(std::int32_t v);
    void SetKey(std::int32_t v);
    void SetFirstTime(const SYSTEMTIME& t);
    void SetLastTime(const SYSTEMTIME& t);
    void SetUser(const std::string& utf8);
    void SetComment(const std::string& utf8);

    // Reads the slot's record, lets `change` edit it and writes it back.
    template <typename Change>
    void Update(Change change);

    bool operator==(const sHisEntry&) const = default;
};

class CHisList {
public:
    static constexpr int kSlots = 20;
    static constexpr int kSaveAction = 2;

    CHisList() = default;

    void Reset();
    // Reads block 35 (or block 8); returns the id read, 0 when neither exists.
    int Read(CZELFile& file);
    // Writes all slots as one block 35; returns 35.
    int Write(CZELFile& file) const;

    // Marks the slot of `action` used and stamps it. With `time` given it becomes the
    // first time, or the last time when `last` is set. Without a time the current
    // UTC time becomes the last time, and also the first time of a slot not yet used.
    void SetEntry(std::int32_t action, std::int32_t key, const SYSTEMTIME* time = nullptr, bool last = false);
    void SetTexts(std::int32_t action, const std::string* user, const std::string* comment = nullptr);
    void ClearEntry(std::int32_t action);
    // Slot 0 to 19; other indices throw std::invalid_argument.
    const sHisEntry& GetEntry(int index) const;
    // The number of slots that hold an entry (stored in slot 0's key).
    int GetUsedCount() const { return m_slots[0].Key(); }

private:
    // The slot of `action` holds an entry, read or stamped.
    bool Holds(std::int32_t action) const;
    // Marks the slot used (version 1); true when it was marked before.
    bool MarkUsed(std::int32_t action);
    std::array<sHisEntry, kSlots> m_slots{};
};
