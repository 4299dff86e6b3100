/*
 * Checks byte for byte that the settings record survives reading and writing, that a change to one
 * field stays within that field's range, and that an older record converts to the current layout.
 * Input and expected output are built by hand at fixed offsets, so a shifted field shows as a
 * mismatch.
 */
#include "database/codecs/AdjustmentBlockSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Zel::Codecs::AdjustmentBlockSettings;
using Bytes = std::vector<std::uint8_t>;

// A current record: name "Survey A", text "North", numbers 1, 2, 3, ... 123.
Bytes CurrentRecord()
{
    Bytes b(AdjustmentBlockSettings::kSize, 0);
    const std::string name = "Survey A", text = "North";
    std::copy(name.begin(), name.end(), b.begin());
    std::copy(text.begin(), text.end(), b.begin() + 260);
    for (std::size_t i = 0; i < 123; ++i)
        b[341 + i] = static_cast<std::uint8_t>(i + 1);
    return b;
}

TEST(AdjustmentBlockSettings, CurrentRecordRoundTripsAndFieldsKeepToTheirBytes)
{
    const Bytes stored = CurrentRecord();
    const AdjustmentBlockSettings s = AdjustmentBlockSettings::Read(stored);
    EXPECT_EQ(s.name, "Survey A");
    EXPECT_EQ(s.text, "North");
    EXPECT_EQ(s.numbers[122], 123);
    // The 0xEE filler shows up a byte that WriteTo leaves alone; over a zeroed buffer, padding
    // that was not written would still compare equal.
    Bytes back(stored.size(), 0xEE);
    s.WriteTo(back);
    EXPECT_EQ(back, stored);

    struct Case {
        const char* field;
        void (*change)(AdjustmentBlockSettings&);
        std::size_t from, to;
    };
    const Case cases[] = {
        {"name", [](AdjustmentBlockSettings& r) { r.name = "Survey B"; }, 0, 260},
        {"text", [](AdjustmentBlockSettings& r) { r.text = "South"; }, 260, 341},
        {"numbers", [](AdjustmentBlockSettings& r) { r.numbers[5] = 0xFF; }, 341, 464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        AdjustmentBlockSettings changed = s;
        c.change(changed);
        Bytes bytes = stored;
        changed.WriteTo(bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i < c.from || i >= c.to) {
                EXPECT_EQ(bytes[i], stored[i]) << "byte " << i;
            }
        }
        // Without this, a change that wrote nothing would pass the loop above.
        EXPECT_NE(bytes, stored);
    }
}

// The older record: a 17-byte text, the numbers right behind it; its name and
// text lose their last byte.
TEST(AdjustmentBlockSettings, OldRecordBecomesTheCurrentOne)
{
    Bytes old(AdjustmentBlockSettings::kOldSize, 0);
    std::fill(old.begin(), old.begin() + 260, 'n');
    std::fill(old.begin() + 260, old.begin() + 277, 't');
    for (std::size_t i = 0; i < 123; ++i)
        old[277 + i] = static_cast<std::uint8_t>(200 - i);
    Bytes current(AdjustmentBlockSettings::kSize, 0);
    AdjustmentBlockSettings::ReadOld(old).WriteTo(current);
    Bytes expected(AdjustmentBlockSettings::kSize, 0);
    std::fill(expected.begin(), expected.begin() + 259, 'n');
    std::fill(expected.begin() + 260, expected.begin() + 276, 't');
    // The 123 numbers move from 277 to 341, as the text field grows from 17 to 81 bytes (341 -
    // 260).
    std::copy(old.begin() + 277, old.end(), expected.begin() + 341);
    EXPECT_EQ(current, expected);
    // The old layout takes 277 + 123 = 400 bytes, so a record one byte shorter is refused with an
    // exception.
    EXPECT_THROW(AdjustmentBlockSettings::ReadOld(Bytes(399, 0)), std::out_of_range);
}

}  // namespace
