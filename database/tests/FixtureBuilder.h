#pragma once
// Builds template database images for tests and benchmarks: the current
// generation and the older ones (block 1 header entries, old record ids, old
// history and definition blocks), byte by byte, without using the readers.
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// A record image with little-endian setters.
class Record {
public:
    explicit Record(std::size_t size) : m_bytes(size, 0) {}
    Record& I32(std::size_t offset, std::int32_t v);
    Record& U32(std::size_t offset, std::uint32_t v);
    Record& I16(std::size_t offset, std::int16_t v);
    Record& U8(std::size_t offset, std::uint8_t v);
    Record& F32(std::size_t offset, float v);
    Record& F64(std::size_t offset, double v);
    // Raw (code page) bytes, zero-terminated within `capacity`.
    Record& Text(std::size_t offset, std::size_t capacity, const std::string& raw);
    const Bytes& bytes() const { return m_bytes; }
    operator const Bytes&() const { return m_bytes; }

private:
    Bytes m_bytes;
};

class Builder {
public:
    // A block of its own, in call order.
    Builder& Block(std::int32_t id, const Bytes& data);
    // An entry of the current header block (33), written where the first entry was added.
    Builder& Header(std::int32_t recordId, const Bytes& data, std::int32_t link = -1, std::uint8_t flag = 0);
    // An entry of the old header block (1).
    Builder& OldHeader(std::int32_t recordId, const Bytes& data, std::int32_t link = -1, std::int32_t link2 = -1);
    // Overrides the stored block count.
    Builder& Count(std::int32_t count);
    Bytes Build() const;

private:
    struct Pending {
        std::int32_t id;
        Bytes data;
        int headerKind;  // 0 plain, 1 block 33, 2 block 1
    };
    Pending& HeaderBlock(int kind);
    std::vector<Pending> m_blocks;
    std::int32_t m_count = -1;
};

// Little helpers for hand-written images.
void PutI32(Bytes& b, std::int32_t v);
void PutU8(Bytes& b, std::uint8_t v);
Bytes Concat(std::initializer_list<Bytes> parts);

// Common records.
Bytes Version(std::uint32_t first, std::uint32_t second);
Bytes SurveyUnit(const std::string& rawName, double factorToMeters);
Bytes Datum(std::int32_t id, const std::string& name, const std::string& ellipsoid, double axis, double factor,
            double invFlattening);
// A system record (776 bytes) of the current layout.
Bytes SystemRecord(std::int32_t systemId, std::int32_t systemType, std::int32_t driverId, const std::string& rawName);

// A current-generation template: version 700/18, unit, datums with pair records,
// systems, history and kept blocks of other owners.
Bytes CurrentTemplate();
// An older generation: block 1 header entries, version {6, 20}, old record ids,
// old history (block 8), old definition blocks.
Bytes OldGenerationTemplate();
// A recorded database: old records tied to recorded data (block 7).
Bytes RecordedDatabase();
// A synthetic template of about `headerEntries` header entries and `systems` system records.
Bytes SyntheticTemplate(int headerEntries, int systems);

}  // namespace fixture
