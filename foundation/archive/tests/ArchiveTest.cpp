/*
 * Pins down the byte form that ByteVectorArchive stores, its behaviour on short or damaged input,
 * and the versioning pattern of serialisable classes. The tests write through one archive into a
 * local vector and mostly read back through a second archive over the same vector, which starts at
 * the first byte. Values carry no type tags, so reads must follow the order of the writes.
 * Failures are checked by code and often by the full message, so a change to either breaks these
 * tests.
 */
#include "foundation/archive/Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Zel::ByteVectorArchive;
using Zel::IArchiveException;

TEST(ByteVectorArchive, StoredFormsAreLittleEndianWithoutPadding)
{
    std::vector<uint8_t> bytes;
    ByteVectorArchive archive(bytes);
    archive.write_int32(1).write_bool(true).write_uint16(0xBEEF).write_int8(-2);
    archive.write_string("AB").write_double(1.0).write_float(-2.0f);
    archive.write_int64(-1).write_uint64(0x0102030405060708ull);
    archive.write_uint32(0xA1B2C3D4u).write_int16(-3).write_uint8(0x7F);
    const uint8_t raw[] = {9, 8};
    archive.write_bytes(raw, 2);
    // A null pointer writes nothing even with a count of 5, and a zero count writes nothing
    // either, so the expected bytes end with the single pair 9, 8.
    archive.write_bytes(nullptr, 5);
    archive.write_bytes(raw, 0);

    const std::vector<uint8_t> expected = {
        0x01, 0x00, 0x00, 0x00,                          // int32 1
        0x01,                                            // bool
        0xEF, 0xBE,                                      // uint16
        0xFE,                                            // int8 -2
        0x02, 0x00, 0x00, 0x00, 'A',  'B',               // string
        0,    0,    0,    0,    0,    0,    0xF0, 0x3F,  // double 1.0
        0x00, 0x00, 0x00, 0xC0,                          // float -2.0
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // int64 -1
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // uint64
        0xD4, 0xC3, 0xB2, 0xA1,                          // uint32
        0xFD, 0xFF,                                      // int16 -3
        0x7F,                                            // uint8
        9,    8,                                         // raw bytes
    };
    EXPECT_EQ(bytes, expected);
}

TEST(ByteVectorArchive, ReadsBackEveryType)
{
    std::vector<uint8_t> bytes;
    ByteVectorArchive writer(bytes);
    // The explicit length 3 keeps the zero byte inside the string. It survives because the stored
    // form carries a length and does not stop at a terminator.
    writer.write_string("").write_string(std::string("x\0y", 3)).write_bool(false);
    writer.write_double(std::numeric_limits<double>::quiet_NaN()).write_float(0.1f);
    // The extreme values set the sign bit or every bit, so a wrong sign extension or a lost high
    // byte would show.
    writer.write_int64(std::numeric_limits<int64_t>::min()).write_uint64(~0ull);
    writer.write_int32(-7).write_uint32(7).write_int16(-32768).write_uint16(65535);
    writer.write_int8(-128).write_uint8(255);

    ByteVectorArchive reader(bytes);
    // The targets start with values that differ from the expected ones: "junk" must be replaced by
    // the empty string and true by false, so a read that does nothing fails the test.
    std::string s1 = "junk", s2;
    bool b = true;
    double d = 0;
    float f = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    reader.read_string(s1).read_string(s2).read_bool(b).read_double(d).read_float(f);
    reader.read_int64(i64).read_uint64(u64).read_int32(i32).read_uint32(u32);
    reader.read_int16(i16).read_uint16(u16).read_int8(i8).read_uint8(u8);
    EXPECT_EQ(s1, "");
    EXPECT_EQ(s2, std::string("x\0y", 3));
    EXPECT_FALSE(b);
    // NaN compares unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(u64, ~0ull);
    EXPECT_EQ(i32, -7);
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(i16, -32768);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(i8, -128);
    EXPECT_EQ(u8, 255);
    // Nothing left over shows that each read took exactly as many bytes as its write stored.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteVectorArchive, ReadPastTheEndThrowsCode7AndChangesNothing)
{
    // One byte short of an int32, so the read fails although some data is there.
    std::vector<uint8_t> bytes{1, 2, 3};
    ByteVectorArchive archive(bytes);
    int32_t value = 42;
    try {
        archive.read_int32(value);
        FAIL() << "no exception";
    } catch (const IArchiveException& e) {
        EXPECT_EQ(e.code(), 7);
        EXPECT_STREQ(e.what(), "Zel archive exception: Tried to serialize outside block - code: \"7\"");
    }
    EXPECT_EQ(value, 42);
    // The position did not move: the three bytes are still there.
    uint8_t buffer[3] = {};
    archive.read_bytes(buffer, 3);
    EXPECT_EQ(buffer[2], 3);
    // All three bytes are used up now, so even a one-byte read must throw, while the empty read
    // from null at the end of this test must not.
    bool flag = true;
    EXPECT_THROW(archive.read_bool(flag), IArchiveException);
    EXPECT_THROW(archive.read_bytes(buffer, 1), IArchiveException);
    archive.read_bytes(nullptr, 0);
}

// The length is a signed 32-bit number in front of the characters. Negative, oversized and
// truncated lengths must all fail with the same code.
TEST(ByteVectorArchive, StringLengthsAreCheckedBeforeUse)
{
    const std::vector<std::vector<uint8_t>> damaged = {
        {0x05, 0x00, 0x00, 0x00, 'A', 'B'},  // 5 announced, 2 present
        {0xFF, 0xFF, 0xFF, 0xFF, 'A'},       // negative length
        {0x00, 0x00, 0x00, 0x80},            // INT32_MIN
        {0xFF, 0xFF, 0xFF, 0x7F},            // INT32_MAX, nothing present
        {0x01, 0x00},                        // length itself truncated
    };
    for (std::vector<uint8_t> bytes : damaged) {
        ByteVectorArchive archive(bytes);
        std::string text;
        try {
            archive.read_string(text);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const IArchiveException& e) {
            EXPECT_EQ(e.code(), 7);
        }
        EXPECT_EQ(text, "");
        // A failed string read gives back the length bytes too: in the first case four of them
        // could be read, yet all six bytes remain.
        EXPECT_EQ(archive.Remaining(), bytes.size());
    }
}

TEST(ByteVectorArchive, RaiseErrorAndGetData)
{
    std::vector<uint8_t> bytes;
    ByteVectorArchive archive(bytes);
    // An empty vector gives null; once it holds a byte, the result is the vector's own storage,
    // not a copy.
    EXPECT_EQ(ByteVectorArchive::GetData(bytes), nullptr);
    archive.write_uint8(5);
    EXPECT_EQ(ByteVectorArchive::GetData(bytes), bytes.data());
    try {
        archive.raise_error(1, "Could not create object");
        FAIL() << "raise_error returned";
    } catch (const IArchiveException& e) {
        EXPECT_EQ(e.code(), 1);
        EXPECT_STREQ(e.what(), "Zel archive exception: Could not create object - code: \"1\"");
    }
}

// A versioned class and a derived one, as serialisable classes are written.
class Base : public Zel::ISerializable {
public:
    int32_t a = 0;
    void serialize_to(Zel::IArchive& archive) const override { archive.write_int32(1).write_int32(a); }
    void serialize_from(Zel::IArchive& archive) override
    {
        int32_t version = 0;
        archive.read_int32(version);
        if (version != 1)
            archive.raise_error(Zel::kArchiveErrorRead, "Unsupported version in Base::serialize_from");
        archive.read_int32(a);
    }
};

// Has a version number of its own, separate from the one in Base, so either class can change its
// layout alone. Both directions handle the Base part first and must keep the same order.
class Derived : public Base {
public:
    std::string name;
    double extra = 0.0;  // only in version 2
    // Lets a test produce an older or an unknown layout. It is written as the version number, but
    // reading does not set it.
    int32_t writeVersion = 2;
    void serialize_to(Zel::IArchive& archive) const override
    {
        Base::serialize_to(archive);
        archive.write_int32(writeVersion).write_string(name);
        if (writeVersion >= 2)
            archive.write_double(extra);
    }
    void serialize_from(Zel::IArchive& archive) override
    {
        Base::serialize_from(archive);
        int32_t version = 0;
        archive.read_int32(version);
        // Both known versions are accepted. Version 1 has no extra, so that member keeps the value
        // it had before the read.
        if (version < 1 || version > 2)
            archive.raise_error(Zel::kArchiveErrorRead, "Unsupported version in Derived::serialize_from");
        archive.read_string(name);
        if (version >= 2)
            archive.read_double(extra);
    }
};

TEST(Serializable, BasePartFirstAndOlderVersions)
{
    Derived original;
    original.a = 3;
    original.name = "n";
    original.extra = 2.5;
    std::vector<uint8_t> bytes;
    ByteVectorArchive writer(bytes);
    original.serialize_to(writer);
    // Base takes 8 bytes, the version 4, the name 5 (a 4-byte length and one character) and extra
    // 8, which makes 25.
    EXPECT_EQ(bytes.size(), 8u + 4 + 5 + 8);

    Derived copy;
    ByteVectorArchive reader(bytes);
    copy.serialize_from(reader);
    EXPECT_EQ(copy.a, 3);
    EXPECT_EQ(copy.name, "n");
    EXPECT_EQ(copy.extra, 2.5);

    original.writeVersion = 1;
    // The writer stays attached to this vector, so clearing it lets the same writer store the next
    // image from the start.
    bytes.clear();
    original.serialize_to(writer);
    Derived old;
    ByteVectorArchive oldReader(bytes);
    old.serialize_from(oldReader);
    // The original still holds 2.5, so 0.0 shows that version 1 did not store it and that the
    // default stayed.
    EXPECT_EQ(old.extra, 0.0);

    // One above the newest known version; the Base part still reads normally and only the check in
    // Derived rejects the data.
    original.writeVersion = 3;
    bytes.clear();
    original.serialize_to(writer);
    ByteVectorArchive newReader(bytes);
    try {
        Derived future;
        future.serialize_from(newReader);
        FAIL() << "no exception";
    } catch (const IArchiveException& e) {
        EXPECT_EQ(e.code(), 7);
        // Reading past the end also gives code 7, so the message is what proves that the version
        // check raised this error.
        EXPECT_STREQ(e.what(), "Zel archive exception: Unsupported version in "
                               "Derived::serialize_from - code: \"7\"");
    }
}

}  // namespace
