#include "database/codecs/SystemRecord.h"

#include <algorithm>

#include "database/codecs/KeyWords.h"
#include "database/codecs/SingleFields.h"
#include "foundation/charset/Charset.h"

namespace {

namespace Fields = Zel::Codecs::Fields;

// The fields of the system record read and written here; each is written alone.
struct SystemFields {
    std::int32_t size = 0;
    std::int16_t version = 0;
    float updateRate = 0, latency = 0, carried = 0;
    std::string name, shortName, text1, text2;  // legacy code page
};
const Fields::Number kSizeField{sSysEntry::OffSize, &SystemFields::size};
const Fields::Number kVersionField{sSysEntry::OffVersion, &SystemFields::version};
const Fields::Number kUpdateRateField{sSysEntry::OffUpdateRate, &SystemFields::updateRate};
const Fields::Number kLatencyField{sSysEntry::OffLatency, &SystemFields::latency};
const Fields::Number kCarriedField{sSysEntry::OffCarried, &SystemFields::carried};
const Fields::PaddedText kNameField{sSysEntry::OffName, sSysEntry::kNameCapacity, &SystemFields::name};
// The name's first bytes alone, for the records whose readers stop there.
const Fields::PaddedText kShortNameField{sSysEntry::OffName, sSysEntry::kShortNameCapacity, &SystemFields::shortName};
const Fields::PaddedText kText1Field{sSysEntry::OffText1, sSysEntry::kTextCapacity, &SystemFields::text1};
const Fields::PaddedText kText2Field{sSysEntry::OffText2, sSysEntry::kTextCapacity, &SystemFields::text2};

}  // namespace

std::int16_t sSysEntry::Version() const { return Fields::ReadOne(kVersionField, bytes); }
void sSysEntry::SetVersion(std::int16_t version) { Fields::WriteOne(kVersionField, bytes, version); }

void sSysEntry::StampHeader()
{
    Fields::WriteOne(kSizeField, bytes, static_cast<std::int32_t>(kSize));
    SetVersion(kVersion);
}

float sSysEntry::UpdateRate() const { return Fields::ReadOne(kUpdateRateField, bytes); }
void sSysEntry::SetUpdateRate(float v) { Fields::WriteOne(kUpdateRateField, bytes, v); }
float sSysEntry::Latency() const { return Fields::ReadOne(kLatencyField, bytes); }
void sSysEntry::SetLatency(float v) { Fields::WriteOne(kLatencyField, bytes, v); }
float sSysEntry::Carried() const { return Fields::ReadOne(kCarriedField, bytes); }
void sSysEntry::SetCarried(float v) { Fields::WriteOne(kCarriedField, bytes, v); }

std::string sSysEntry::RawName() const { return Fields::ReadOne(kNameField, bytes); }
void sSysEntry::SetRawName(std::string_view legacyText)
{
    Fields::WriteOne(kNameField, bytes, std::string(legacyText));
}
void sSysEntry::SetShortRawName(std::string_view legacyText)
{
    Fields::WriteOne(kShortNameField, bytes, std::string(legacyText));
}
std::string sSysEntry::Name() const { return AnsiToUtf8(RawName()); }
void sSysEntry::SetName(const std::string& utf8) { SetRawName(Utf8ToAnsi(utf8)); }
std::string sSysEntry::Text1() const { return AnsiToUtf8(Fields::ReadOne(kText1Field, bytes)); }
void sSysEntry::SetText1(const std::string& utf8) { Fields::WriteOne(kText1Field, bytes, Utf8ToAnsi(utf8)); }
std::string sSysEntry::Text2() const { return AnsiToUtf8(Fields::ReadOne(kText2Field, bytes)); }
void sSysEntry::SetText2(const std::string& utf8) { Fields::WriteOne(kText2Field, bytes, Utf8ToAnsi(utf8)); }

sSysEntry sSysEntry::Read(std::span<const std::uint8_t> b)
{
    sSysEntry e;
    std::copy_n(b.begin(), kSize, e.bytes.begin());
    return e;
}

void sSysEntry::WriteTo(std::span<std::uint8_t> b) const { std::copy(bytes.begin(), bytes.end(), b.begin()); }
