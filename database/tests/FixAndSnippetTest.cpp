/*
 * Drives fix definitions and snippet settings through their stored forms and checks both the raw
 * bytes and the objects read back. Block and archive tests write into memory and read that image
 * again, often after changing a few bytes of a copy to stand for truncated, unsupported or older
 * data. Offsets, sizes and flag values are written out as literals, so a change of stored layout
 * is noticed even when writer and reader still agree with each other.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/lists/FixDef.h"
#include "database/codecs/SnippetRecords.h"
#include "database/lists/SnippetSettings.h"
#include "database/tests/CodecCases.h"
#include "foundation/archive/MfcArchive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fix_and_snippet_test {

namespace {

namespace le = Zel::le;

std::vector<std::uint8_t> WrittenFix(const CFixDef& fix)
{
    CZELFile file;
    file.OpenMemory();
    fix.WriteBlock(file);
    return file.MemoryContent();
}

TEST(FixDefinition, DefaultRecordBytes)
{
    // One leading byte and a 28-byte record make 29. The span below starts after that byte, so its
    // offsets count from the start of the record.
    const auto bytes = WrittenFix(CFixDef{});
    ASSERT_EQ(bytes.size(), 29u);
    EXPECT_EQ(bytes[0], 1);
    const std::span<const std::uint8_t> r(bytes.data() + 1, 28);
    EXPECT_EQ(le::I32(r, 0), 1);
    EXPECT_EQ(le::F32(r, 4), 0.0f);
    EXPECT_EQ(le::F32(r, 8), 10.0f);
    EXPECT_EQ(le::F32(r, 12), 5.0f);
    EXPECT_EQ(le::I32(r, 16), 100);
    EXPECT_EQ(le::I32(r, 20), 1);
    EXPECT_EQ(r[24], 0);
    EXPECT_EQ(r[25], 0);
    EXPECT_EQ(r[26], 0);
    EXPECT_EQ(r[27], 0);
}

TEST(FixDefinition, ReadRoundTripAndFlagNormalisation)
{
    CFixDef fix;
    fix.Mode = 3;
    fix.Interval = 2.5;
    fix.PortNumber = 7;
    fix.Flags = CFixDef::FlagBeepOnFix | CFixDef::FlagGenerateOnRecord;
    auto bytes = WrittenFix(fix);
    CZELFile file;
    file.OpenMemory(bytes);
    CFixDef read;
    ASSERT_TRUE(read.ReadBlock(file, true));
    EXPECT_EQ(read, fix);

    // The flag byte is at record offset 25, which is byte 1 + 25 = 26 of the block. Reading drops
    // the value 2 beside 1 (3 becomes 1), drops 1 beside 8 (9 becomes 8), and keeps only 4, 8 and
    // 16 of 0x1F, giving 0x1C. The three highest bits are discarded, so 0xE0 reads as 0.
    const struct {
        std::uint8_t stored;
        std::int32_t expected;
    } cases[] = {{3, 1}, {9, 8}, {0x1F, 0x1C}, {0xE0, 0}};
    for (const auto& c : cases) {
        bytes[1 + 25] = c.stored;
        CZELFile f;
        f.OpenMemory(bytes);
        CFixDef r;
        ASSERT_TRUE(r.ReadBlock(f, true));
        EXPECT_EQ(r.Flags, c.expected) << int(c.stored);
    }
    CZELFile shortFile;
    // Twenty bytes hold the leading byte and only 19 of the 28 record bytes, so the read has to
    // report failure.
    shortFile.OpenMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20));
    EXPECT_FALSE(CFixDef{}.ReadBlock(shortFile, true));
}

TEST(FixDefinition, ArchiveFormAndBadVersion)
{
    CFixDef fix;
    fix.Mode = 2;
    fix.TriggerTimeout = 12.25;
    fix.Flags = 16;
    Zel::MfcArchiveWriter w;
    fix.Store(w);
    // The archive form takes 20 + 24 + 4 = 48 bytes against 29 for the block form, so the two
    // images cannot be exchanged.
    EXPECT_EQ(w.Bytes().size(), 5u * 4 + 3 * 8 + 4);
    Zel::MfcArchiveReader r(w.Bytes(), "a.db");
    CFixDef loaded;
    loaded.Load(r);
    EXPECT_EQ(loaded, fix);

    auto bytes = w.Bytes();
    // The first archive byte carries the version. Load refuses 2 by throwing, and the message
    // names the archive that was given to the reader.
    bytes[0] = 2;
    Zel::MfcArchiveReader bad(bytes, "a.db");
    try {
        loaded.Load(bad);
        // FAIL leaves the test at once, so a Load that accepts the bad version cannot pass
        // unnoticed by skipping the handler.
        FAIL();
    } catch (const Zel::CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), Zel::CArchiveException::badSchema);
        EXPECT_NE(std::string(e.what()).find("File a.db: (CFixDef class)"), std::string::npos);
    }
}

TEST(FixDefinition, Texts)
{
    CFixDef fix;
    // An argument takes the place of the stored mode, and values outside the known modes, negative
    // ones included, give a fallback text. Without an argument the object's own mode is used.
    EXPECT_EQ(fix.GetModeName(7), "Unknown");
    EXPECT_EQ(fix.GetModeName(-2), "Unknown");
    EXPECT_EQ(fix.GetModeName(), "Time");
    fix.Interval = 2.5;
    EXPECT_EQ(fix.GetModeText(), "Every 2.500 seconds");
    fix.Flags = CFixDef::FlagGenerateOnRecord;
    EXPECT_EQ(fix.GetModeText(), "Every 2.500 seconds (When recording)");
    fix.Flags = 0;
    fix.Interval = 12.5;
    // Only the mode comes from the argument; the interval is still the object's 12.5. Mode 3
    // prints it in metres, and mode 0 leaves it out.
    EXPECT_EQ(fix.GetModeText(3), "Every 12.500 m");
    EXPECT_EQ(fix.GetModeText(0), "Manual");
    const std::string summary = fix.GetSummaryText("Here");
    EXPECT_NE(summary.find("Location  :         Here\n"), std::string::npos);
    // The summary prints the interval with two decimals, while the mode text uses three.
    EXPECT_NE(summary.find("Interval  :         12.50\n"), std::string::npos);
    EXPECT_NE(summary.find("Beep on fix:        No\n"), std::string::npos);
}

TEST(FixDefinition, SettingsStoreRoundTrip)
{
    CFixDef fix;
    fix.Mode = 4;
    fix.Interval = 25.0;
    fix.Flags = CFixDef::FlagResetOnRecord | CFixDef::FlagGenerateUnique;
    ASSERT_TRUE(fix.SaveToRegistry("Software\\ZEL\\Test\\Fix"));
    CFixDef loaded;
    ASSERT_TRUE(loaded.LoadFromRegistry("Software\\ZEL\\Test\\Fix"));
    EXPECT_EQ(loaded.Mode, 4);
    EXPECT_EQ(loaded.Interval, 25.0);
    EXPECT_EQ(loaded.Flags, CFixDef::FlagGenerateUnique);  // reset-on-record dropped by normalisation
}

TEST(SnippetSettings, RecordRoundTripAndOldRecordDefaults)
{
    CSnippetSettings s;
    s.keyId = 42;
    s.firstText = "first";
    s.secondText = "Zürich";
    s.valueN = 700;
    s.valueP = 3.5;
    s.valueR = 9;
    s.bitCount = 12;
    const auto record = s.ToRecord();
    // Looking at the stored fields between the two conversions catches an error made the same way
    // in both directions, which comparing the objects alone would miss.
    const auto fields = Zel::Codecs::SnippetRecord::Read(record);
    EXPECT_EQ(fields.size, 616);
    EXPECT_EQ(fields.valueN, 700);
    EXPECT_EQ(fields.secondText, "Z\xFCrich");  // legacy code page in the record
    CSnippetSettings back;
    back.FromRecord(record);
    EXPECT_EQ(back, s);

    auto old = record;
    auto before = fields;  // a record written before the fields O to S existed
    before.valueO = 0;
    before.valueP = before.valueQ = before.valueS = 0.0f;
    before.valueR = 0;
    before.WriteTo(old);
    // The target still holds 3.5 in valueP and 9 in valueR from the previous load, so 1.0 and -1
    // show that stored zeros are replaced by defaults, neither kept nor skipped. valueO has no
    // such replacement and stays 0.
    back.FromRecord(old);
    EXPECT_EQ(back.valueO, 0);
    EXPECT_EQ(back.valueP, 1.0);
    EXPECT_EQ(back.valueQ, 25.0);
    EXPECT_EQ(back.valueR, -1);
    EXPECT_EQ(back.valueS, 2000.0);
}

TEST(SnippetSettings, RecordFieldsFromTheirOwnBytes)
{
    using namespace codec_cases;
    using S = Zel::Codecs::SnippetRecord;
    // These positions are the stored format. The texts at 24 and 284 take 260 bytes each, the
    // second ending where valueJ starts at 544, and valueM and valueN are only two bytes apart.
    // Moving a field would make records already written unreadable.
    Check(std::vector<Field<S>>{
        Number("size", 0, &S::size),
        Number("valueG", 4, &S::valueG),
        Number("valueH", 8, &S::valueH),
        Number("valueI", 16, &S::valueI),
        Text("secondText", 24, S::kTextCapacity, &S::secondText),
        Text("firstText", 284, S::kTextCapacity, &S::firstText),
        Number("valueJ", 544, &S::valueJ),
        Number("valueK", 548, &S::valueK),
        Number("keyId", 552, &S::keyId),
        Number("valueA", 556, &S::valueA),
        Number("valueF", 560, &S::valueF),
        Number("valueT", 564, &S::valueT),
        Number("valueD", 568, &S::valueD),
        Number("valueE", 572, &S::valueE),
        Number("selectionMask", 576, &S::selectionMask),
        Number("bitCount", 580, &S::bitCount),
        Number("valueM", 584, &S::valueM),
        Number("valueN", 586, &S::valueN),
        Number("valueO", 588, &S::valueO),
        Number("valueP", 592, &S::valueP),
        Number("valueQ", 596, &S::valueQ),
        Number("valueS", 600, &S::valueS),
        Number("valueR", 604, &S::valueR),
        Number("valueL", 608, &S::valueL),
    });
}

TEST(SnippetSettings, LongTextsAreCut)
{
    CSnippetSettings s;
    // Of 300 characters 259 survive, which leaves the last byte of the 260-byte field for the
    // terminator.
    s.firstText = std::string(300, 'x');
    const auto record = s.ToRecord();
    EXPECT_EQ(Zel::Codecs::SnippetRecord::Read(record).firstText, std::string(259, 'x'));
    CSnippetSettings back;
    back.FromRecord(record);
    EXPECT_EQ(back.firstText.size(), 259u);
}

TEST(SnippetSettings, BlockRoundTripEmptyAndFull)
{
    CSnippetSettingsArray empty;
    CZELFile file;
    file.OpenMemory();
    empty.WriteBlock(file);
    EXPECT_EQ(file.MemoryContent().size(), 8u);
    CSnippetSettingsArray read;
    // With two items already present, reading an empty block must clear the array and not merely
    // add nothing.
    read.items.resize(2);
    file.SeekToBegin();
    ASSERT_TRUE(read.ReadBlock(file));
    EXPECT_TRUE(read.items.empty());

    CSnippetSettingsArray two;
    two.items.resize(2);
    two.items[0].keyId = 5;
    two.items[1].keyId = 6;
    CZELFile f2;
    f2.OpenMemory();
    two.WriteBlock(f2);
    // The 8-byte head is written once and then one record for each item: 8 + 2 * 616 = 1240 bytes.
    EXPECT_EQ(f2.MemoryContent().size(), 8u + 2 * 616);
    EXPECT_EQ(le::I32(f2.MemoryContent(), 0), 36);
    f2.SeekToBegin();
    ASSERT_TRUE(read.ReadBlock(f2));
    EXPECT_EQ(read, two);
    ASSERT_NE(read.FindByKey(6), nullptr);
    EXPECT_EQ(read.FindByKey(7), nullptr);
}

TEST(SnippetSettings, ArchiveFormsSwallowErrors)
{
    CSnippetSettingsArray a;
    a.items.resize(2);
    a.items[1].firstText = "snip";
    a.items[1].valueG = 9;
    Zel::MfcArchiveWriter w;
    a.Store(w);
    Zel::MfcArchiveReader r(w.Bytes());
    CSnippetSettingsArray b;
    b.Load(r);
    EXPECT_EQ(b.items.size(), 2u);
    EXPECT_EQ(b.items[1].firstText, "snip");
    EXPECT_EQ(b.items[1].valueG, 9);

    auto bad = w.Bytes();
    // Unlike the fix definition, this Load does not throw on a bad version. The caller sees the
    // failure only as an emptied array, and the two items loaded before are gone.
    bad[0] = 2;
    Zel::MfcArchiveReader rb(bad);
    b.Load(rb);
    EXPECT_TRUE(b.items.empty());

    auto huge = w.Bytes();
    // The item count follows the one-byte version and so starts at offset 1. A count far beyond
    // the data present must also end as an empty array.
    le::SetI32(huge, 1, 0x7FFFFFFF);
    Zel::MfcArchiveReader rh(huge);
    b.Load(rh);
    EXPECT_TRUE(b.items.empty());

    Zel::MfcArchiveWriter one;
    CSnippetSettings s;
    s.keyId = 3;
    s.Store(one);
    auto oneBad = one.Bytes();
    oneBad[0] = 2;
    Zel::MfcArchiveReader ro(oneBad);
    CSnippetSettings loaded;
    // The key 99 makes the target differ from the defaults beforehand, so equality below proves
    // that a failed load resets the object and does not leave its old values.
    loaded.keyId = 99;
    loaded.Load(ro);
    EXPECT_EQ(loaded, CSnippetSettings{});
}

TEST(SnippetSettings, GroupsAndBits)
{
    CSnippetSettings a, b;
    a.keyId = b.keyId = 1;
    EXPECT_EQ(a.CompareGroups(b), 0u);
    b.secondText = "x";
    b.valueS = 1.0;
    b.valueN = 1;
    // Differences are reported as one bit for each group, here 0x4 + 0x20 + 0x80 = 0xA4 for the
    // three changed members. A different keyId overrides the detail and sets all sixteen bits.
    EXPECT_EQ(a.CompareGroups(b), 0x4u | 0x20u | 0x80u);
    b.keyId = 2;
    EXPECT_EQ(a.CompareGroups(b), 0xFFFFu);

    a.selectionMask = 0;
    // bitCount limits the usable bits to 0 through 3. Setting bit 3 gives the mask 8, while bit 4
    // is refused and leaves the mask as it was.
    a.bitCount = 4;
    EXPECT_TRUE(a.SetSelectedBit(3, true));
    EXPECT_FALSE(a.SetSelectedBit(4, true));
    EXPECT_EQ(a.selectionMask, 8u);
    EXPECT_TRUE(a.IsSelectedBit(3));
    EXPECT_FALSE(a.IsSelectedBit(4));
    a.selectionMask = 0xFF;
    // Eight bits are set in the mask, but only the lowest four lie within bitCount and are
    // counted.
    EXPECT_EQ(a.CountSelectedBits(), 4);
}

}  // namespace

}  // namespace fix_and_snippet_test
