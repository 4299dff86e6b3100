/*
 * Assembles complete database images in memory from literal field values. Record fills a zeroed
 * buffer of fixed size by offset, Builder collects such buffers as blocks or as entries of a
 * shared header block, and Build turns the collected list into one byte string of count, ids,
 * sizes and data. The template functions at the end combine these into whole databases. Call order
 * matters, because blocks and header entries appear in the image in the order in which they were
 * added.
 */
#include "database/tests/FixtureBuilder.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace fixture {

namespace {

// Writes the value lowest byte first whatever the byte order of the host. The bits are first
// copied into an unsigned integer of the same width, so floats keep their exact pattern and
// negative numbers shift cleanly: the int32 0x0305 becomes 05 03 00 00.
template <typename T>
void Store(Bytes& b, std::size_t offset, T v)
{
    // A record never grows. A field reaching past the end means that an offset or size in a
    // fixture is wrong, and throwing reveals it where a resize would hide it.
    if (offset + sizeof(T) > b.size())
        throw std::out_of_range("fixture field outside its record");
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                                    std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
    const U u = std::bit_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace

Record& Record::I32(std::size_t o, std::int32_t v)
{
    Store(m_bytes, o, v);
    return *this;
}
Record& Record::U32(std::size_t o, std::uint32_t v)
{
    Store(m_bytes, o, v);
    return *this;
}
Record& Record::I16(std::size_t o, std::int16_t v)
{
    Store(m_bytes, o, v);
    return *this;
}
Record& Record::U8(std::size_t o, std::uint8_t v)
{
    Store(m_bytes, o, v);
    return *this;
}
Record& Record::F32(std::size_t o, float v)
{
    Store(m_bytes, o, v);
    return *this;
}
Record& Record::F64(std::size_t o, double v)
{
    Store(m_bytes, o, v);
    return *this;
}

Record& Record::Text(std::size_t o, std::size_t capacity, const std::string& raw)
{
    if (o + capacity > m_bytes.size())
        throw std::out_of_range("fixture text outside its record");
    const std::size_t n = std::min(raw.size(), capacity - 1);
    std::memcpy(m_bytes.data() + o, raw.data(), n);
    std::memset(m_bytes.data() + o + n, 0, capacity - n);
    return *this;
}

void PutI32(Bytes& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

void PutU8(Bytes& b, std::uint8_t v) { b.push_back(v); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A plain block is kept apart from the collected header blocks even when it is given the id 33 or
// 1, since HeaderBlock searches by kind and not by id.
Builder& Builder::Block(std::int32_t id, const Bytes& data)
{
    m_blocks.push_back({id, data, 0});
    return *this;
}

// Returns the one block that collects entries of this kind, creating it on first use, which fixes
// its place among the blocks. The reference points into m_blocks and is valid only until another
// block is added.
Builder::Pending& Builder::HeaderBlock(int kind)
{
    for (auto& b : m_blocks)
        if (b.headerKind == kind)
            return b;
    m_blocks.push_back({kind == 1 ? 33 : 1, {}, kind});
    return m_blocks.back();
}

// An entry is size, flag, record id, data and link, so it adds 4 + 1 + 4 + 4 = 13 bytes to the
// data. A 72-byte datum takes 85 bytes. The size counts the data alone.
Builder& Builder::Header(std::int32_t recordId, const Bytes& data, std::int32_t link, std::uint8_t flag)
{
    Bytes& b = HeaderBlock(1).data;
    PutI32(b, static_cast<std::int32_t>(data.size()));
    PutU8(b, flag);
    PutI32(b, recordId);
    b.insert(b.end(), data.begin(), data.end());
    PutI32(b, link);
    return *this;
}

// Old entries carry two links but neither size nor flag, so a reader has to know the length from
// the record id. A record of the wrong size here would shift every entry after it.
Builder& Builder::OldHeader(std::int32_t recordId, const Bytes& data, std::int32_t link, std::int32_t link2)
{
    Bytes& b = HeaderBlock(2).data;
    PutI32(b, recordId);
    b.insert(b.end(), data.begin(), data.end());
    PutI32(b, link);
    PutI32(b, link2);
    return *this;
}

// Zero is a real override. A negative count brings back the actual number of blocks, because Build
// tests for m_count >= 0.
Builder& Builder::Count(std::int32_t count)
{
    m_count = count;
    return *this;
}

Bytes Builder::Build() const
{
    Bytes out;
    // The count comes first, then id, size and data for each block. A builder without blocks gives
    // just four zero bytes.
    PutI32(out, m_count >= 0 ? m_count : static_cast<std::int32_t>(m_blocks.size()));
    for (const auto& b : m_blocks) {
        PutI32(out, b.id);
        PutI32(out, static_cast<std::int32_t>(b.data.size()));
        out.insert(out.end(), b.data.begin(), b.data.end());
    }
    return out;
}

// The setters return a reference to the temporary Record. Its conversion to Bytes is copied into
// the result before the temporary is destroyed, so returning the chain is valid here, while
// keeping a reference to it would not be.
Bytes Version(std::uint32_t first, std::uint32_t second) { return Record(8).U32(0, first).U32(4, second); }

Bytes SurveyUnit(const std::string& rawName, double factorToMeters)
{
    return Record(48).Text(0, 40, rawName).F64(40, factorToMeters);
}

// The fields adjoin without gaps: 4 + 19 = 23, 23 + 25 = 48, then three doubles up to 72. Names
// are therefore limited to 18 and 24 characters.
Bytes Datum(std::int32_t id, const std::string& name, const std::string& ellipsoid, double axis, double factor,
            double invFlattening)
{
    return Record(72)
        .I32(0, id)
        .Text(4, 19, name)
        .Text(23, 25, ellipsoid)
        .F64(48, axis)
        .F64(56, factor)
        .F64(64, invFlattening);
}

// The record starts with its own size, 776, so that literal has to change together with the buffer
// size. Fields not set here stay zero.
Bytes SystemRecord(std::int32_t systemId, std::int32_t systemType, std::int32_t driverId, const std::string& rawName)
{
    return Record(776)
        .I32(0, 776)
        .I16(4, 2)
        .I32(8, -1)
        .I32(28, systemType)
        .I32(32, driverId)
        .F32(40, 1.0f)
        .I32(64, systemId)
        .Text(80, 76, rawName);
}

namespace {

Bytes History(std::int32_t action, std::int32_t key, const std::string& user, const std::string& comment)
{
    Record r(564);
    r.I32(0, 1).I32(4, action).I32(8, key);
    // 2024-03-05 (Tuesday) 10:20:30.400
    const std::uint16_t t[8] = {2024, 3, 2, 5, 10, 20, 30, 400};
    // The same time is written twice, at 12 and at 28, low byte first: 2024 is 0x07E8 and is
    // stored as E8 07. Each copy fills 16 bytes, so the second ends at 44, where the user text
    // begins.
    for (int i = 0; i < 8; ++i) {
        r.U8(12 + 2 * i, static_cast<std::uint8_t>(t[i] & 0xFF)).U8(13 + 2 * i, static_cast<std::uint8_t>(t[i] >> 8));
        r.U8(28 + 2 * i, static_cast<std::uint8_t>(t[i] & 0xFF)).U8(29 + 2 * i, static_cast<std::uint8_t>(t[i] >> 8));
    }
    r.Text(44, 260, user).Text(304, 260, comment);
    return r;
}

}  // namespace

Bytes CurrentTemplate()
{
    Bytes history;
    // The history has twenty slots of 564 bytes, 11280 in all. Slot 0 holds only a 1 at offset 8,
    // slot 2 is a full entry, and the others stay zero, so empty slots are covered as well.
    for (int slot = 0; slot < 20; ++slot) {
        Bytes s = slot == 2 ? History(2, 7, "surveyor", "saved") : Bytes(564, 0);
        if (slot == 0)
            s = Record(564).I32(8, 1);
        history.insert(history.end(), s.begin(), s.end());
    }
    Bytes systems = Concat({SystemRecord(1, 15, 150133, "ASCII Logger"), SystemRecord(2, 31, 310001, "Gyro \xE9")});
    Builder b;
    // Entry 100 has seven data bytes and a flag of 3, so it takes 20 bytes and the entries after
    // it need not be aligned. In entry 228 the two values of 1000 lie 576 bytes apart, at 296 and
    // 872.
    b.Header(151, Version(700, 18))
        .Header(153, SurveyUnit("Meters", 1.0))
        .Header(139, Record(4).F32(0, 18.0f))
        .Header(13, Datum(1, "WGS 84", "WGS 84", 6378137.0, 1.0, 298.257223563))
        .Header(13, Datum(2, "ED50", "International 1924", 6378388.0, 1.0, 297.0))
        .Header(206, Record(88).I32(0, 1).I32(4, 2))
        .Header(188, Record(40).I32(0, 1).I32(4, 2))
        .Header(246, Record(88).I32(0, 1).I32(4, 2))
        .Header(247, Record(40).I32(0, 1).I32(4, 2).I32(8, 2).F64(32, 2010.5))
        .Header(100, Bytes{1, 2, 3, 4, 5, 6, 7}, -1, 3)
        .Header(228, Record(1192).I32(8, -999).I32(16 + 280, 1000).I32(592 + 280, 1000))
        .Header(267, Record(76).I32(0, 5).Text(4, 36, "Vessel").I32(40, 5))
        .Header(197, Record(104).I32(0, 5).I32(4, 0).F32(12, 2.5f));
    b.Block(43, systems);
    b.Block(35, history);
    b.Block(42, Bytes{9, 8, 7, 6, 5});  // monitor settings: kept as they are
    b.Block(99, Bytes{1, 1, 2, 3, 5});  // unknown block
    return b.Build();
}

Bytes OldGenerationTemplate()
{
    Builder b;
    // The first datum gives its axis as 6378.137 with factor 1000, the second in metres with
    // factor 1, so a reader that ignores the factor is wrong by a thousand for one of them. Entry
    // 14 then names both datums by their ids, 4 and 9. The name in entry 1 is longer than its
    // field on purpose of the cut shown in Text.
    b.OldHeader(151, Version(6, 20))
        .OldHeader(153, SurveyUnit("US Survey Feet", 1200.0 / 3937.0))
        .OldHeader(1, Record(56).Text(0, 16, "Line 12345678901234").I32(20, 77).Text(24, 32, "Comment"))
        .OldHeader(13, Datum(4, "WGS 84", "WGS 84", 6378.137, 1000.0, 298.257223563))
        .OldHeader(13, Datum(9, "ITRF2014", "GRS 1980", 6378137.0, 1.0, 298.257222101))
        .OldHeader(14, Record(72).I32(0, 4).I32(4, 9).F64(8, 1.5).I32(68, 0x0305))
        .OldHeader(25,
                   Record(2880).I32(0, 5).Text(4, 36, "Old Vessel").I32(40, 5).I32(76, 2).F64(80, 1.0).F64(108, 2.0))
        .OldHeader(160, Record(16).I32(0, 1).I32(4, 2).I32(8, 3).I32(12, 4))
        .OldHeader(125, Record(4).I32(0, 0))
        .OldHeader(64, Record(44).I32(0, 31).I32(4, 10031).Text(8, 16, "Var node").I32(28, 5).I32(40, 6))
        .OldHeader(24, Record(28).I32(16, 1))
        .OldHeader(16, Record(80).I32(0, 13))
        .OldHeader(
            19, Record(88).I32(0, 52).I32(4, 30).I32(8, 0).U8(12, 'S').I32(16, 4).I32(20, 15).U8(28, 'E').I32(32, 4242))
        .OldHeader(65, Record(104).I32(0, 60).I32(4, 3).I32(32, 31).I32(44, 2))
        .OldHeader(68, Record(64).I32(0, 0).I32(4, 3).I32(24, -1).U8(62, 255))
        .OldHeader(157, Record(4).I32(0, 17))
        .OldHeader(129, Record(8).I32(0, 4).I32(4, 33))
        .OldHeader(129, Record(8).I32(0, 5).I32(4, 2))
        .OldHeader(257, Record(96).I32(0, 3).I32(4, 2).I32(8, 99));
    // One record of each further old generation that is converted by copying.
    struct OldRecord {
        std::int32_t id;
        // Must match the length of that old record exactly, because the entry itself stores no
        // size.
        std::size_t size;
    } const others[] = {
        {26, 2872}, {27, 2868}, {28, 2864}, {29, 80},   {182, 88},   {162, 32},  {163, 24},  {35, 112},
        {36, 20},   {63, 96},   {142, 12},  {180, 128}, {76, 104},   {37, 40},   {38, 56},   {128, 36},
        {73, 72},   {164, 72},  {181, 88},  {199, 104}, {34, 72},    {183, 108}, {190, 184}, {40, 96},
        {41, 84},   {154, 12},  {196, 120}, {218, 248}, {144, 96},   {191, 180}, {170, 104}, {192, 160},
        {177, 4},   {179, 32},  {184, 56},  {198, 72},  {203, 1184},
    };
    for (const auto& o : others) {
        Record r(o.size);
        // Multitransducer records in use carry 1 first.
        r.I32(0, o.id == 170 || o.id == 192 ? 1 : o.id);
        // Record 177 is only 4 bytes long, and writing a second field into it would throw.
        if (o.size >= 8)
            r.I32(4, 1);
        b.OldHeader(o.id, r);
    }
    Bytes oldHistory = Record(104).I32(0, 3).I32(20, 11).Text(24, 76, "abc");
    b.Block(8, oldHistory);
    // Old definition blocks: systems of 148 bytes, observations of 200, nodes of 112,
    // anchors of 168, echosounders of 568 and heights of 336 bytes.
    b.Block(2, Concat({Record(148).I32(20, 12).I32(24, 120245).I32(56, 1).Text(72, 76, "GPS"),
                       Record(148).I32(20, 3).I32(24, 30181).I32(56, 2).Text(72, 76, "Gyro")}));
    b.Block(37, Record(200).I32(0, 1).I32(4, 1).I32(8, 1).Text(12, 61, "Position").I32(76, 1).I32(84, 30));
    b.Block(6, Concat({Record(112).I32(0, 1).I32(4, 101).Text(12, 61, "Antenna").I32(76, 0).I32(80, 5).F64(88, 1.5),
                       Record(112).I32(0, 2).I32(4, 102).Text(12, 61, "CoG").I32(76, 0).I32(80, 5)}));
    b.Block(29, Record(168).Text(0, 76, "Anchor one").I32(76, 1).F64(120, 52.5));
    b.Block(23, Record(568).I32(0, 568).I32(4, 3).I32(8, 7).I32(12, 0x7FFFFFFF).Text(61, 227, "es.cfg"));
    b.Block(24, Record(336).I32(0, 1).I32(4, 2).I32(16, 8).I32(320, 1));
    b.Block(99, Bytes{4, 3, 2, 1});
    return b.Build();
}

Bytes RecordedDatabase()
{
    Builder b;
    // The links 0, 24, 48 and 72 rise in steps of 24 and all fall inside the 96 bytes of block 7
    // below. The version entry keeps the default link of -1.
    b.Header(151, Version(700, 18))
        .Header(166, Record(28080).I32(0, 5).Text(4, 36, "Vessel").I32(40, 5).I32(76, 1).F64(80, 3.0), 0)
        .Header(128, Record(36).I32(0, 1).I32(4, 2), 24)
        .Header(205, Record(664).I32(0, 1).I32(4, 2).I32(8, 3), 48)
        .Header(125, Record(4).I32(0, 1), 72);
    b.Block(7, Record(96).I32(0, -1));
    return b.Build();
}

Bytes SyntheticTemplate(int headerEntries, int systems)
{
    Builder b;
    b.Header(151, Version(700, 18)).Header(153, SurveyUnit("Meters", 1.0));
    for (int i = 0; i < 8; ++i)
        b.Header(13, Datum(i + 1, "Datum", "GRS 1980", 6378137.0, 1.0, 298.257222101));
    b.Header(206, Record(88).I32(0, 1).I32(4, 2))
        .Header(188, Record(40).I32(0, 1).I32(4, 2))
        .Header(246, Record(88).I32(0, 1).I32(4, 2))
        .Header(247, Record(40).I32(0, 1).I32(4, 2));
    static const std::int32_t kIds[] = {65, 68, 201, 197, 204, 258, 219, 226, 230, 238, 240, 241, 256};
    // Fourteen entries exist already: two, eight datums and four pair records. Starting at 14
    // makes the total equal headerEntries, and a smaller request still gives 14.
    for (int i = 14; i < headerEntries; ++i) {
        const std::int32_t id = kIds[i % std::size(kIds)];
        // The size follows from the id, with 152 as the final case for 256. An id added to kIds
        // without a case of its own would also get 152 bytes.
        Record r(static_cast<std::size_t>(id == 65    ? 104
                                          : id == 68  ? 64
                                          : id == 201 ? 56
                                          : id == 197 ? 104
                                          : id == 204 ? 688
                                          : id == 258 ? 712
                                          : id == 219 ? 352
                                          : id == 226 ? 312
                                          : id == 230 ? 112
                                          : id == 238 ? 88
                                          : id == 240 ? 88
                                          : id == 241 ? 72
                                                      : 152));
        // The second field cycles through 1 to 97 and is never zero: i = 96 gives 97, and i = 97
        // gives 1 again.
        r.I32(0, i).I32(4, i % 97 + 1);
        b.Header(id, r);
    }
    Bytes sys;
    for (int i = 0; i < systems; ++i) {
        // System ids run from 1 without repeats, while driver ids repeat after twenty systems.
        // With no systems, block 43 is still written but is empty.
        const Bytes s = SystemRecord(i + 1, 31, 310000 + i % 20, "System");
        sys.insert(sys.end(), s.begin(), s.end());
    }
    b.Block(43, sys);
    return b.Build();
}

}  // namespace fixture
