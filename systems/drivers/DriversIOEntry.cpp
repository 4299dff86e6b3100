/*
 * Turns one record of a driver catalogue into an entry object, either from a comma-separated text
 * line or from a JSON object. Both constructors parse the record into members, and the queries
 * then answer from those members. Where the JSON form names a choice by text, the entry asks its
 * list of schemas in turn for the number behind that name, and each schema remembers the tables it
 * has already built. A JSON value of the wrong kind ends the construction with an error naming the
 * key, except in two lists that are dropped with a warning. Text lines have a separate check that
 * reports the first unusable number without building an entry.
 */
#include "systems/drivers/DriversIOEntry.h"

#include "foundation/json/Json.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Zel::Json {

schema_wrapper::schema_wrapper(::Json::Value document, std::string path)
    : m_document(std::move(document)), m_path(std::move(path)), m_title("unknown"), m_description("unknown")
{
    // A document that is no object keeps "unknown" for both texts, since JsonCpp does not allow
    // member look-ups on an array or a plain value.
    if (m_document.isObject()) {
        if (m_document.isMember("title") && m_document["title"].isString())
            m_title = m_document["title"].asString();
        if (m_document.isMember("description") && m_document["description"].isString())
            m_description = m_document["description"].asString();
    }
}

// Finds the number of a name in the enumeration at `path`. The table of a path is built at the
// first request and kept, so this method changes the cache although it is const. An empty result
// means either that the schema has no usable enumeration there or that the name is not in it;
// callers cannot tell the two apart.
std::optional<std::int32_t> schema_wrapper::Resolve(const std::string& path, const std::string& name) const
{
    auto it = m_cache.find(path);
    if (it == m_cache.end()) {
        // Stays empty when FromSchema throws, because the table is created only after that call
        // has returned. The empty state is what marks the path as unusable further down.
        std::optional<std::map<std::string, std::int32_t>> table;
        try {
            const Enumeration enumeration = Enumeration::FromSchema(m_document, path);
            table.emplace();
            // The first of equal names counts, as a look-up by name finds it.
            for (const auto& [entry, value] : enumeration.Entries())
                table->emplace(entry, value);
        } catch (const std::exception& e) {
            // No such enumeration here, or a malformed one: this document is skipped.
            Zel::LogHandledError(Zel::LogLevel::warning, "A driver schema is skipped", e);
        }
        // A failure is stored as well, so a schema without this enumeration is parsed once and
        // logs its warning once per path, not at each look-up.
        it = m_cache.emplace(path, std::move(table)).first;
    }
    if (!it->second)
        return std::nullopt;
    const auto found = it->second->find(name);
    if (found == it->second->end())
        return std::nullopt;
    return found->second;
}

}  // namespace Zel::Json

namespace DriversIO {

// Cuts at the first dot of the whole command text, which drops the ending and the arguments
// together: "DrvX.exe -a 1" gives "DrvX". A text without a dot, or one that starts with it, gives
// an empty name.
std::string Entry::GetExecutableName() const
{
    const std::string text = GetExecutableAndArguments();
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return text.substr(0, dot);
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "CUSTOM1" passes, "MY CUSTOM" does not.
bool Entry::HasCustomDriverSpecificSettings() const { return GetDriverSpecificSettings().rfind("CUSTOM", 0) == 0; }

namespace {

// Cuts a text to `maximum` characters, never inside a UTF-8 sequence.
std::string CutCharacters(const std::string& text, std::int32_t maximum)
{
    // Zero or a negative maximum means no limit.
    if (maximum <= 0)
        return text;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // The cut is made at the first byte of the character after the last one allowed, so the
        // kept part ends on a whole character. With maximum 2, "aéb" (four bytes) reaches "b" with
        // count 2 and returns the three bytes of "aé".
        if (count == static_cast<std::size_t>(maximum))
            return text.substr(0, i);
        ++count;
    }
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    // Only spaces are removed; tabs and other white space stay in the field.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The comma-separated fields of a catalogue line, trimmed of blanks, at least `count` of them.
std::vector<std::string> LineFields(const std::string& line, std::size_t count)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        // There is no quoting, so a comma splits wherever it stands. An empty line gives one empty
        // field, and "a,,b," gives "a", "", "b" and "".
        const auto comma = line.find(',', start);
        fields.push_back(
            TrimBlanks(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // This only ever lengthens the list: missing fields become empty texts, and fields beyond
    // `count` are kept.
    fields.resize(std::max(fields.size(), count));
    return fields;
}

}  // namespace

// --- Legacy entry -------------------------------------------------------------

std::string EntryLegacy::Refusal(const std::string& line)
{
    // The result is empty when the line is acceptable, otherwise a text about the first field that
    // fails. Six fields are enough because the highest index checked below is 5; texts such as the
    // description are not examined.
    const std::vector<std::string> fields = LineFields(line, 6);
    struct Check {
        std::size_t field;
        const char* name;
        long long low, high;
    };
    const Check checks[] = {
        {0, "driver number", 0, std::numeric_limits<std::int32_t>::max()},
        {4, "number of slots", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
        {5, "driver type", 0, 2}};
    for (const Check& c : checks) {
        const std::string& text = fields[c.field];
        // An empty number is accepted; the constructor passes such a field to StringToInt with 0
        // as second argument.
        if (text.empty())
            continue;
        // One leading sign is allowed. A sign alone leaves nothing after it and is then reported
        // as not a whole number.
        std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
        // The whole text is tested first because strtoll stops at the first foreign character and
        // would read "12x" as 12.
        const bool digits = i < text.size() && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                                                           [](char ch) { return ch >= '0' && ch <= '9'; });
        const std::string shown = "field " + std::to_string(c.field) + " (" + c.name + ") \"" + text + "\"";
        if (!digits)
            return shown + " is not a whole number";
        // strtoll reports overflow through errno but does not clear it on success, so a value left
        // by an earlier call would look like an overflow.
        errno = 0;
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        // Both tests are needed: a number too long for 64 bits is clamped and flagged with ERANGE,
        // while 3000000000 converts without error and fails only against the limits of the field.
        if (errno == ERANGE || v < c.low || v > c.high)
            return shown + " is outside " + std::to_string(c.low) + " to " + std::to_string(c.high);
    }
    return std::string();
}

EntryLegacy::EntryLegacy(std::string line) : m_line(std::move(line))
{
    // A line in the legacy code page writes a comma inside the description
    // as the byte 0xB8; a line of valid UTF-8 is taken as it stands.
    const bool utf8 = IsUtf8(m_line);
    // Nine fields are requested because indexes 0 to 8 are read below without a check of the size.
    // The split comes before the 0xB8 replacement, otherwise a comma restored in the description
    // would start a new field.
    std::vector<std::string> fields = LineFields(m_line, 9);
    if (!utf8) {
        // The replacement works on raw bytes and so must come before AnsiToUtf8, after which the
        // character is no longer the single byte 0xB8.
        for (char& c : fields[1])
            if (static_cast<unsigned char>(c) == 0xB8)
                c = ',';
        for (auto& field : fields)
            field = AnsiToUtf8(field);
    }
    m_id = StringToInt(fields[0], 0);
    m_description = fields[1];
    m_executable = fields[2];
    m_options = fields[3];
    m_slotCount = StringToInt(fields[4], 0);
    m_driverType = StringToInt(fields[5], 0);
    m_slotValues = fields[6];
    m_settings = fields[7];
    m_presets = fields[8];
}

// Reads one character of the options text as a hexadecimal digit, in either case: "b" and "B" give
// 11. A position past the end or another character gives 0, so short option texts need no check by
// the caller.
std::int32_t EntryLegacy::Digit(std::size_t position) const
{
    if (position >= m_options.size())
        return 0;
    const char c = m_options[position];
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Differs from Digit in that letters count as 0: "a" gives 0 here and 10 there.
std::int32_t EntryLegacy::DecimalDigit(std::size_t position) const
{
    if (position >= m_options.size())
        return 0;
    const char c = m_options[position];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::int32_t EntryLegacy::FiveDigitNumber() const
{
    // substr throws when its start lies beyond the end, so shorter options are answered first. Up
    // to five characters from index 11 are used; options of 14 characters supply three.
    if (m_options.size() <= 11)
        return 0;
    return StringToInt(m_options.substr(11, 5), 0);
}

bool EntryLegacy::GetPossibleSlotValues(std::vector<std::string>& values, std::int32_t maximumLength) const
{
    // Emptied first, so the caller's old contents never survive, even when nothing is found.
    values.clear();
    std::size_t position = 0;
    while (position < m_slotValues.size()) {
        // Each value stands in its own brackets and text between the brackets is ignored: "[A]
        // x[B1]" gives "A" and "B1". An opening bracket without a closing one ends the search,
        // keeping the values found so far. "[]" counts as an empty value and makes the result
        // true.
        const auto open = m_slotValues.find('[', position);
        if (open == std::string::npos)
            break;
        const auto close = m_slotValues.find(']', open + 1);
        if (close == std::string::npos)
            break;
        values.push_back(CutCharacters(m_slotValues.substr(open + 1, close - open - 1), maximumLength));
        position = close + 1;
    }
    return !values.empty();
}

// --- JSON entry ---------------------------------------------------------------

namespace {

// The member `key` (a plain name, so the pointer look-up is a member look-up);
// null when it is missing.
const ::Json::Value* Member(const ::Json::Value& object, const char* key)
{
    if (!object.isObject())
        return nullptr;
    // A member that is present but null is found, so the helpers below convert it instead of using
    // their fallback: a null "number_of_slots" gives 0, a missing one gives -1.
    return object.find(key, key + std::strlen(key));
}

// Builds the error without throwing it; the caller throws, so the compiler sees that the path ends
// there.
std::runtime_error KeyError(const char* key, const char* cause)
{
    std::string text = "\"";
    text.append(key).append("\": ").append(cause);
    return std::runtime_error(text);
}

// A JsonCpp conversion of the value of `key`; a value of the wrong kind
// throws an error that names the key.
template <typename Read>
auto Convert(const char* key, const ::Json::Value& value, Read read)
{
    try {
        return read(value);
    } catch (const std::exception& e) {
        // The JsonCpp message describes the kind of value but not which member held it, so the key
        // is put in front.
        throw KeyError(key, e.what());
    }
}

bool Bool(const ::Json::Value& object, const char* key, bool fallback)
{
    const ::Json::Value* value = Member(object, key);
    return value ? Convert(key, *value, [](const ::Json::Value& v) { return v.asBool(); }) : fallback;
}

std::int32_t Int(const ::Json::Value& object, const char* key, std::int32_t fallback)
{
    const ::Json::Value* value = Member(object, key);
    return value ? Convert(key, *value, [](const ::Json::Value& v) { return v.asInt(); }) : fallback;
}

double Double(const ::Json::Value& object, const char* key, double fallback)
{
    const ::Json::Value* value = Member(object, key);
    return value ? Convert(key, *value, [](const ::Json::Value& v) { return v.asDouble(); }) : fallback;
}

// A number cut to a whole one (1.9 gives 1); one whose whole part lies outside
// the 32-bit range is of the wrong kind.
std::int32_t Truncated(const ::Json::Value& object, const char* key, std::int32_t fallback)
{
    const double value = Double(object, key, fallback);
    // The open bounds admit every number whose whole part fits: 2147483647.9 becomes 2147483647
    // and -2147483648.5 becomes -2147483648. Writing the test as a negation also catches NaN, for
    // which both comparisons are false. The cast would be undefined for a number outside the
    // bounds.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        throw KeyError(key, "the number is outside the 32-bit range");
    return static_cast<std::int32_t>(value);
}

// JsonCpp also turns numbers and booleans into text, so 5 reads as "5", and null reads as an empty
// text. Arrays and objects throw.
std::string AsString(const char* key, const ::Json::Value& value)
{
    return Convert(key, value, [](const ::Json::Value& v) { return v.asString(); });
}

std::string String(const ::Json::Value& object, const char* key)
{
    const ::Json::Value* value = Member(object, key);
    return value ? AsString(key, *value) : std::string();
}

// An array value; anything else is of the wrong kind.
const ::Json::Value* Array(const ::Json::Value& object, const char* key)
{
    const ::Json::Value* value = Member(object, key);
    // Missing and wrong are kept apart: a missing member returns null, while any other kind, JSON
    // null included, throws.
    if (value && !value->isArray())
        throw KeyError(key, "not an array");
    return value;
}

template <typename T, typename Read>
std::optional<T> Optional(const ::Json::Value& object, const char* key, Read read)
{
    // Only a missing member gives an empty result; a value that does not convert throws like the
    // plain helpers.
    const ::Json::Value* value = Member(object, key);
    if (!value)
        return std::nullopt;
    return Convert(key, *value, read);
}

std::optional<double> OptionalDouble(const ::Json::Value& object, const char* key)
{
    return Optional<double>(object, key, [](const ::Json::Value& v) { return v.asDouble(); });
}

std::optional<bool> OptionalBool(const ::Json::Value& object, const char* key)
{
    return Optional<bool>(object, key, [](const ::Json::Value& v) { return v.asBool(); });
}

std::optional<std::int32_t> OptionalInt(const ::Json::Value& object, const char* key)
{
    return Optional<std::int32_t>(object, key, [](const ::Json::Value& v) { return v.asInt(); });
}

std::optional<std::string> OptionalString(const ::Json::Value& object, const char* key)
{
    return Optional<std::string>(object, key, [](const ::Json::Value& v) { return v.asString(); });
}

}  // namespace

// The order of the schema list decides: the first schema that knows the name supplies the number,
// even if a later one gives it another. Null pointers in the list are passed over.
std::optional<std::int32_t> EntryJson::ResolveEnum(const std::string& path, const std::string& name) const
{
    for (const auto& schema : m_schemas)
        if (schema)
            if (auto value = schema->Resolve(path, name))
                return value;
    return std::nullopt;
}

std::int32_t EntryJson::Enumerated(const ::Json::Value& object, const char* key, std::int32_t fallback) const
{
    const ::Json::Value* value = Member(object, key);
    if (!value)
        return fallback;
    // The key doubles as the path of the enumeration in the schemas. A name that no schema knows
    // gives the fallback just as a missing member does, without a message.
    return ResolveEnum(key, AsString(key, *value)).value_or(fallback);
}

std::optional<std::int32_t> EntryJson::OptionalEnumerated(const ::Json::Value& object, const char* key) const
{
    const ::Json::Value* value = Member(object, key);
    if (!value)
        return std::nullopt;
    // The value is looked up by its text, so a number such as 9600 is searched as the name "9600".
    // An unknown name leaves the result empty, like a missing member.
    return ResolveEnum(key, AsString(key, *value));
}

EntryJson::EntryJson(const ::Json::Value& object, Zel::Json::SchemaList schemas) : m_schemas(std::move(schemas))
{
    // Read first because the warnings further down name the driver by this number. A missing
    // number gives -1.
    m_id = Int(object, "id", -1);
    m_driverType = Enumerated(object, "driver_type", 3);
    m_deprecation = Enumerated(object, "deprecation_status", 0);
    m_executable = String(object, "executable");
    // Appends to the executable read just above, so the order matters. "DrvX.exe" with the
    // arguments "A" and 5 becomes "DrvX.exe A 5"; an argument containing spaces gets no quotes.
    if (const ::Json::Value* arguments = Array(object, "executable_arguments"))
        for (const auto& argument : *arguments)
            m_executable.append(" ").append(AsString("executable_arguments", argument));
    m_description = String(object, "description");
    m_slotCount = Int(object, "number_of_slots", -1);
    m_winsocket = Enumerated(object, "winsocket_switch", 0);
    if (const ::Json::Value* slots = Member(object, "possible_slot_values")) {
        // A value that cannot be read as a list of texts counts as missing.
        try {
            // Collected apart and moved into the member only when every text has been read, so a
            // failure halfway leaves no partial list.
            std::vector<std::string> names;
            if (!slots->isArray())
                throw std::runtime_error("not an array");
            for (const auto& slot : *slots)
                names.push_back(slot.asString());
            m_slotValues = std::move(names);
        } catch (const std::exception& e) {
            Zel::LogHandledError(Zel::LogLevel::warning,
                                 "The slot values of driver " + std::to_string(m_id) + " are ignored", e);
            m_slotValues.reset();
        }
    }
    m_canOutput = Bool(object, "can_output_data", false);
    m_suppressed = Bool(object, "suppress_in_controller", false);
    m_rotationSequence = Enumerated(object, "rotation_sequence", 0);
    m_roll = Enumerated(object, "roll_convention", 0);
    m_pitch = Enumerated(object, "pitch_convention", 0);
    m_heave = Enumerated(object, "heave_convention", 0);
    m_waterColumn = Bool(object, "water_column_data_supported", false);
    m_snippet = Bool(object, "snippet_data_supported", false);
    m_beamAndTilt = Bool(object, "beam_and_tilt_cmo_enabled", false);
    // This member and the next two hold the opposite of the JSON value, so the defaults turn round
    // too: with all three missing, the stabilisation option is enabled, manual SVP is allowed and
    // there is no user interface.
    m_stabilisation = !Bool(object, "stabilization_option_disabled", false);
    m_manualSvpDisallowed = !Bool(object, "allow_manual_svp", true);
    m_noUserInterface = !Bool(object, "user_interface", false);
    m_rawSamples = Bool(object, "raw_samples_supported", false);
    m_quality = Bool(object, "quality_flag_available", false);
    m_brightness = Bool(object, "brightness_flag_available", false);
    m_colinearity = Bool(object, "colinearity_flag_available", false);
    m_additionalSoundings = Bool(object, "additional_soundings_supported", false);
    m_beamMerging = Bool(object, "beam_merging_supported", false);
    m_head = Enumerated(object, "head", 0);
    m_maximumBeams = Int(object, "maximum_number_of_beams", 0);
    m_svCorrection = Bool(object, "sound_velocity_correction_allowed", false);
    m_availablePorts = Int(object, "number_of_available_ports", 0);
    m_sidescanType = Enumerated(object, "sidescan_type", 0);
    m_usblType = Enumerated(object, "usbl_type", 0);
    m_clockSync = Bool(object, "windows_clock_sync_allowed", false);
    // One bit for each source, which can be combined: time of arrival (1) together with a
    // third-party time tag (4) gives 5.
    m_timeTagFlags = (Bool(object, "time_of_arrival_supported", false) ? 1 : 0) |
                     (Bool(object, "time_from_message_supported", false) ? 2 : 0) |
                     (Bool(object, "third_party_timetag_supported", false) ? 4 : 0);
    m_searchGate = Enumerated(object, "search_gate_mode", 0);
    m_settings = String(object, "driver_specific_settings");
    m_presets = String(object, "driver_specific_presets");
    m_deviceControl = Enumerated(object, "device_control", 0);
    m_udpLatency = Bool(object, "show_udp_latency_input", false);
    m_ipAddress = OptionalString(object, "ip_address");
    m_portNumber = OptionalInt(object, "port_number");
    m_baudRate = OptionalEnumerated(object, "baud_rate");
    m_maximumUpdateRate = OptionalDouble(object, "maximum_update_rate");
    m_endpoint = OptionalString(object, "endpoint");

    if (const ::Json::Value* channels = Member(object, "channel_configuration")) {
        // A failure anywhere in the list makes the whole value absent.
        try {
            if (!channels->isArray())
                throw std::runtime_error("not an array");
            std::vector<ChannelConfiguration> list;
            for (const auto& channel : *channels) {
                // Without this test, a plain number in the list would pass as a channel made up
                // entirely of default values, because Member finds nothing in a value that is no
                // object.
                if (!channel.isObject())
                    throw std::runtime_error("channel is not an object");
                ChannelConfiguration c;
                c.orientation = Enumerated(channel, "orientation", 0);
                // Unlike the other whole numbers, the slot is read as a double and cut, so 2.7
                // gives 2. An empty object is a valid channel: slot 0, one beam, frequency 100,
                // widths 1.0 and 40.0, tilt 10.0.
                c.slotId = Truncated(channel, "slot_id", 0);
                c.beams = Int(channel, "beams", 1);
                c.frequency = Int(channel, "frequency", 100);
                c.horizontalBeamWidth = Double(channel, "horizontal_beam_width", 1.0);
                c.verticalBeamWidth = Double(channel, "vertical_beam_width", 40.0);
                c.verticalTiltAngle = Double(channel, "vertical_tilt_angle", 10.0);
                list.push_back(c);
            }
            m_channels = std::move(list);
        } catch (const std::exception& e) {
            Zel::LogHandledError(Zel::LogLevel::warning,
                                 "The channels of driver " + std::to_string(m_id) + " are ignored", e);
            m_channels.reset();
        }
    }

    // The position of a key here is its index in m_sd, so moving a key changes which value an
    // index returns. The list must also fill all kSdCount places: a place left over would be a
    // null pointer, which Member passes to strlen.
    static const char* const sdKeys[kSdCount] = {"sd_roll_offset",
                                                 "sd_pitch_offset",
                                                 "sd_heading_offset",
                                                 "sd_heading",
                                                 "sd_roll_stabilisation",
                                                 "sd_pitch_stabilisation",
                                                 "sd_heave_compensation",
                                                 "sd_heave_offset",
                                                 "sd_roll_pitch",
                                                 "sd_heave_fixed",
                                                 "sd_horizontal",
                                                 "sd_vertical",
                                                 "sd_angle",
                                                 "sd_range"};
    for (int i = 0; i < kSdCount; ++i)
        m_sd[i] = OptionalDouble(object, sdKeys[i]);
    m_sdHeaveVariable = OptionalInt(object, "sd_heave_variable");

    // A missing member leaves the value absent, while an empty list gives a present but empty set.
    // Names that no schema knows are left out, and repeated units fall together in the set.
    if (const ::Json::Value* units = Array(object, "supported_depth_units")) {
        DepthUnitSet set;
        for (const auto& unit : *units)
            if (auto value = ResolveEnum("supported_depth_units", AsString("supported_depth_units", unit)))
                set.insert(*value);
        m_depthUnits = std::move(set);
    }
    m_draftCorrectionUi = OptionalBool(object, "show_draft_correction_ui");
    m_heaveCorrected = OptionalEnumerated(object, "heave_corrected");
    m_svInData = OptionalBool(object, "sound_velocity_in_data");
    // In contrast to the optional values around it, a missing or unknown type is replaced by 1.
    m_sdType = Enumerated(object, "sd_type", 1);
    m_requiredAddon = OptionalString(object, "required_addon");
}

bool EntryJson::GetPossibleSlotValues(std::vector<std::string>& values, std::int32_t maximumLength) const
{
    values.clear();
    // Success here means that a list was given, not that it has values: an empty JSON list returns
    // true with `values` empty, whereas the text-line entry returns false when it finds none.
    if (!m_slotValues)
        return false;
    for (const auto& value : *m_slotValues)
        values.push_back(CutCharacters(value, maximumLength));
    return true;
}

}  // namespace DriversIO
