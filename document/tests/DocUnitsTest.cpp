/*
 * Checks units, number formats, default accuracies and serial port lists of a document. Unit names
 * and abbreviations come from the unit convention item, or from the built-in unit table when the
 * factor matches. The setters for defaults work on two places at once, the settings and block 197
 * of the objects, and the tests follow both. Settings keep fixed units such as metres and
 * milliseconds, while callers pass survey units and seconds.
 */
#include <gtest/gtest.h>

#include "document/tests/ServicesFixture.h"

using namespace svc;

namespace {

class DocUnits : public DocFixture {};

TEST_F(DocUnits, SurveyUnitNameAndAbbreviation)
{
    EXPECT_EQ(doc.GetUnitName(false), "Undefined");
    EXPECT_EQ(doc.GetUnitAbbreviation(false), "");

    // The factor decides, not the text: it equals that of table unit 3, so "My feet" is ignored.
    Add(Item(typeUnitConvention, {UnitRecord("My feet", doc.units.GetConvToMeters(3))}));
    EXPECT_EQ(doc.GetUnitName(false), doc.units.GetUnitName(3));
    EXPECT_EQ(doc.GetUnitName(true), doc.units.GetUnitName(3) + " / Second");
    EXPECT_EQ(doc.GetUnitAbbreviation(false), doc.units.GetUnitAbbr(3));

    doc.items.clear();
    // No table unit has this factor, so the record's own name is used and its first four letters
    // in lower case become the abbreviation.
    Add(Item(typeUnitConvention, {UnitRecord("Fathom", 1.8288)}));
    EXPECT_EQ(doc.GetUnitName(false), "Fathom");
    EXPECT_EQ(doc.GetUnitAbbreviation(false), "fath");
    EXPECT_EQ(doc.GetUnitAbbreviation(true), "fath/s");

    doc.items.clear();
    Add(Item(typeUnitConvention, {UnitRecord("\xC4"
                                             "lnar",
                                             0.5937)}));       // "Älnar" in the legacy code page
    // The result is five bytes long, since the first character takes two in UTF-8. Cutting after
    // four bytes would lose the last letter.
    EXPECT_EQ(doc.GetUnitAbbreviation(false), "\xC3\x84lna");  // four characters, the first one kept whole

    EXPECT_EQ(doc.GetUnitAbbreviationForFactor(1.0, false), doc.units.GetUnitAbbr(1));
    EXPECT_EQ(doc.GetUnitAbbreviationForFactor(1.8288, false), "");
    // The speed suffix is added even when the factor has no abbreviation.
    EXPECT_EQ(doc.GetUnitAbbreviationForFactor(1.8288, true), "/s");

    const ComboList names = doc.FillUnitNameCombo(3);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], (ComboItem{doc.units.GetUnitName(1), 1}));
    EXPECT_EQ(names[2].data, 3);
}

TEST_F(DocUnits, UnitListsPerObservationType)
{
    // The order of the codes is part of the result: types 48 and 52 offer the same three units,
    // but 52 puts code 25 first.
    const struct {
        std::int32_t type;
        std::vector<std::int32_t> codes;
    } cases[] = {{1, {0, 1, 8, 9}},
                 {3, {10, 11, 2, 8, 9}},
                 {8, {3, 4, 5, 6, 7}},
                 {93, {3, 4, 5, 6, 7}},
                 {57, {3}},
                 {21, {0, 10}},
                 {48, {0, 1, 25}},
                 {71, {25}},
                 {52, {25, 0, 1}},
                 {113, {20, 21, 22, 23, 24}},
                 {106, {12, 18}},
                 {91, {27, 29, 28, 30}},
                 {100, {31}},
                 {61, {26}},
                 {36, {8}},
                 {74, {0}},
                 {14, {}},
                 {0, {}},
                 {114, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(Data(doc.BuildUnitList(c.type)), c.codes) << c.type;
    EXPECT_EQ(Texts(doc.FillUnitCombo(91)), (std::vector<std::string>{"Bar", "Psi", "Atm", "Pascal"}));
    EXPECT_EQ(doc.FillUnitCombo(71)[0].text, "Survey Unit");
    // Codes given in any order, here 24, 3, 0, come back in ascending order.
    EXPECT_EQ(Data(doc.FillUnitComboFromCodes({24, 3, 0})), (std::vector<std::int32_t>{0, 3, 24}));
}

TEST_F(DocUnits, DecimalsAndNumberMasks)
{
    doc.settings.formats.resolutions = {6, 4, 2, 1};  // geo, angle, length, speed
    EXPECT_EQ(doc.GetDecimalsForValueKind(5), 4);
    EXPECT_EQ(doc.GetDecimalsForValueKind(32), 4);
    EXPECT_EQ(doc.GetDecimalsForValueKind(25), 2);
    EXPECT_EQ(doc.GetDecimalsForValueKind(22), 1);
    // A kind that belongs to none of the four resolutions gets three decimals.
    EXPECT_EQ(doc.GetDecimalsForValueKind(13), 3);

    EXPECT_EQ(UnitContext::MakeNumberMask(3, 0), "###0");
    EXPECT_EQ(UnitContext::MakeNumberMask(3, 1), "###0.0");
    EXPECT_EQ(UnitContext::MakeNumberMask(3, 4), "###0.0000");

    // The second argument is the number of # signs before the 0, and the third multiplies the
    // decimals.
    EXPECT_EQ(doc.GetNumberMask(8, 2, 2), "##0.00000000");  // angle 4 times 2
    EXPECT_EQ(doc.GetNumberMask(0, 2, 2), "##0");
    EXPECT_EQ(doc.GetNumberMask(68, 1, 1), "#0.000000");
    EXPECT_EQ(doc.GetNumberMask(99, 1, 1), "#0.000");
    doc.settings.formats.resolutions = {-1, 0, 0, 0};
    EXPECT_EQ(doc.GetNumberMask(1, 1, 3), "#0.0");     // a resolution of 0 still gives one decimal
    EXPECT_EQ(doc.GetNumberMask(32, 1, 1), "#0.000");  // unset resolutions are 3
}

TEST(SmallTexts, QualityIndicatorsAndAxisLetter)
{
    EXPECT_EQ(UnitContext::GetQualityIndicatorName(3), "System specific");
    EXPECT_EQ(UnitContext::GetQualityIndicatorName(4), "Subjective scale");
    EXPECT_EQ(UnitContext::GetQualityIndicatorName(5), "Undefined");
    EXPECT_EQ(UnitContext::GetQualityIndicatorName(-1), "Undefined");
    EXPECT_EQ(UnitContext::GetAxisLetter(30), "N");
    EXPECT_EQ(UnitContext::GetAxisLetter(31), "E");
}

TEST_F(DocUnits, DefaultsInSurveyUnits)
{
    // Object 4 has type 13 in word 1 of block 197 and object 1 has type 10. Words 2 and 7 start at
    // 0.5 in both, so it shows which of them a setter touches.
    Add(Item(typeObject, {Blk(229).W(0, 4), Blk(197).W(0, 4).W(1, 13).F(2, 0.5f).F(7, 0.5f)}));
    Add(Item(typeObject, {Blk(166).W(0, 1), Blk(197).W(0, 1).W(1, 10).F(2, 0.5f).F(7, 0.5f)}));

    doc.settings.quality.offsetSD = 0.1;
    // The scale bundle value is kept in whole tenths, so 10 reads as 1.0. It applies to object 4,
    // which has a block 229, and object 1 uses offsetSD.
    doc.settings.quality.scaleBundleSD = 10;
    EXPECT_FLOAT_EQ(doc.GetDefaultOffsetSd(1), 0.1f);
    EXPECT_FLOAT_EQ(doc.GetDefaultOffsetSd(4), 1.0f);
    doc.SetDefaultOffsetSd(4, 0.25f);
    EXPECT_EQ(doc.settings.quality.scaleBundleSD, 3);  // 2.5 rounded away from zero
    doc.SetDefaultOffsetSd(1, 0.2f);
    EXPECT_NEAR(doc.settings.quality.offsetSD, 0.2, 1e-7);

    doc.SetNavLatencySeconds(0.0255f);
    // The setting keeps whole milliseconds, so 25.5 becomes 25, while the object's record keeps
    // the full 0.0255.
    EXPECT_EQ(doc.settings.timing.navLatency, 25);
    EXPECT_FLOAT_EQ(FloatWord(197, 2, 1), 0.0255f);
    EXPECT_FLOAT_EQ(FloatWord(197, 2, 2), 0.5f);  // object type 10 keeps its own
    // Every whole millisecond typed as seconds comes back as itself.
    for (int ms = 1; ms <= 1000; ++ms) {
        const float seconds = static_cast<float>(ms / 1000.0);
        doc.SetNavLatencySeconds(seconds);
        ASSERT_EQ(doc.settings.timing.navLatency, ms) << seconds;
        ASSERT_EQ(doc.GetNavLatencySeconds(), seconds) << ms;
    }
    // Setting the field directly bypasses the object records, so if the setter wrote after all,
    // 0.04 would appear in the record.
    doc.settings.timing.navLatency = 40;
    doc.items[0].blocks->at(1).data[8] = 0;  // disturb the record
    const float before = FloatWord(197, 2, 1);
    doc.SetNavLatencySeconds(0.04f);  // the value it already has: nothing written
    EXPECT_FLOAT_EQ(FloatWord(197, 2, 1), before);

    // In feet.
    doc.units.SetUnit("Feet", 0.3048);
    doc.settings.quality.tideSD = 0.3048;
    EXPECT_FLOAT_EQ(doc.GetDefaultTideSd(), 1.0f);
    doc.SetDefaultTideSd(1.0f);
    EXPECT_FLOAT_EQ(FloatWord(197, 7, 1), 0.5f);  // unchanged value: nothing written
    doc.SetDefaultTideSd(2.0f);
    EXPECT_NEAR(doc.settings.quality.tideSD, 0.6096, 1e-7);
    EXPECT_FLOAT_EQ(FloatWord(197, 7, 1), 2.0f);
    EXPECT_FLOAT_EQ(FloatWord(197, 7, 2), 0.5f);
}

TEST_F(DocUnits, SerialPortListsOfferEverythingWithoutCapabilities)
{
    SerialPortCaps caps;
    // A leftover value that the failed query has to clear, because a packetLength of 0 tells the
    // lists that no capabilities were read.
    caps.packetLength = 7;
    EXPECT_FALSE(ComboSources::GetSerialPortProperties(1, caps));
    EXPECT_EQ(caps.packetLength, 0);
    EXPECT_FALSE(ComboSources::GetSerialPortProperties(0, caps));

    EXPECT_EQ(doc.FillBaudRateCombo(caps).size(), 18u);
    EXPECT_EQ(doc.FillDataBitsCombo(caps).size(), 4u);
    EXPECT_EQ(doc.FillParityCombo(caps).size(), 5u);
    EXPECT_EQ(Texts(doc.FillStopBitsCombo(caps)), (std::vector<std::string>{"1", "1.5", "2"}));
}

TEST_F(DocUnits, SerialPortListsFollowReadCapabilities)
{
    SerialPortCaps caps;
    // A packet length other than 0 marks the capabilities as read, and only then do the masks
    // narrow the lists.
    caps.packetLength = 64;
    caps.settableBaud = SerialPortCaps::kBaud9600 | SerialPortCaps::kBaud1800 | SerialPortCaps::kBaud115200;
    caps.settableData = SerialPortCaps::kDataBits7 | SerialPortCaps::kDataBits8;
    caps.settableStopParity = SerialPortCaps::kParityNone | SerialPortCaps::kParityEven | SerialPortCaps::kStopBits10;

    // 1800 is set in the mask but isn't among the offered rates, so it doesn't appear.
    EXPECT_EQ(Data(doc.FillBaudRateCombo(caps)), (std::vector<std::int32_t>{9600, 115200}));
    EXPECT_EQ(Data(doc.FillDataBitsCombo(caps)), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(doc.FillParityCombo(caps), (ComboList{{"None", 0}, {"Even", 2}}));
    EXPECT_EQ(Data(doc.FillStopBitsCombo(caps)), (std::vector<std::int32_t>{0}));

    // A port that accepts user-defined rates gets the full list, whatever other bits are set.
    caps.settableBaud |= SerialPortCaps::kBaudUser;
    EXPECT_EQ(doc.FillBaudRateCombo(caps).size(), 18u);

    caps.settableBaud = SerialPortCaps::kBaud9600;
    // With the check turned off the masks are ignored, even though capabilities are present.
    doc.settings.options.checkCommProp = 0;
    EXPECT_EQ(doc.FillBaudRateCombo(caps).size(), 18u);
    EXPECT_EQ(doc.FillParityCombo(caps).size(), 5u);
}

}  // namespace
