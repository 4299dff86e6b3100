#include "foundation/archive/MfcArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Zel::CArchiveException;
using Zel::MfcArchiveReader;
using Zel::MfcArchiveWriter;

CArchiveException::Cause CauseOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const CArchiveException& e) {
        return e.GetCause();
    }
    return CArchiveException::none;
}

TEST(MfcArchive, StringLengthPrefixesOfEverySize)
{
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 1, 0}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        MfcArchiveWriter w;
        w.WriteString(text);
        const auto& bytes = w.Bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())),
                  c.prefix)
            << c.length;
        MfcArchiveReader r(bytes);
        EXPECT_EQ(r.ReadString(), text) << c.length;
        EXPECT_EQ(r.Remaining(), 0u);
    }
}

// Every read checks what remains first: a length from the data that runs past
// the end throws endOfFile before anything is allocated for it.
TEST(MfcArchive, ReadsPastTheEndThrowEndOfFile)
{
    const std::vector<std::uint8_t> three = {1, 2, 3};
    const std::vector<std::uint8_t> hugeString = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'};
    const std::vector<std::uint8_t> wideString = {0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b', 0};
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* data;
        std::function<void(MfcArchiveReader&)> read;
        CArchiveException::Cause cause;
    } cases[] = {
        {"u32 of three bytes", &three, [](MfcArchiveReader& r) { r.ReadU32(); }, CArchiveException::endOfFile},
        {"double of three bytes", &three, [](MfcArchiveReader& r) { r.ReadDouble(); }, CArchiveException::endOfFile},
        {"fixed field of four", &three, [](MfcArchiveReader& r) { r.ReadFixedText(4); }, CArchiveException::endOfFile},
        {"string of four giga", &hugeString, [](MfcArchiveReader& r) { r.ReadString(); }, CArchiveException::endOfFile},
        {"wide string", &wideString, [](MfcArchiveReader& r) { r.ReadString(); }, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        MfcArchiveReader r(*c.data, "file.zcn");
        EXPECT_EQ(CauseOf([&] { c.read(r); }), c.cause) << c.name;
    }
}

// Empty fields read from an empty buffer (whose data pointer is null) give
// empty values; before, a fixed field of width 0 passed the null pointer on.
TEST(MfcArchive, EmptyFieldsOfAnEmptyBuffer)
{
    const std::vector<std::uint8_t> none;
    MfcArchiveReader r(none);
    EXPECT_EQ(r.ReadFixedText(0), "");
    r.ReadBytes(nullptr, 0);
    EXPECT_EQ(CauseOf([&] { r.ReadU8(); }), CArchiveException::endOfFile);

    MfcArchiveWriter w;
    w.WriteFixedText("dropped", 0);
    w.WriteBytes(nullptr, 0);
    EXPECT_TRUE(w.Bytes().empty());
}

// A full fixed field has no terminator; the writer cuts the text so that one fits.
TEST(MfcArchive, FixedFieldsKeepATerminator)
{
    const std::vector<std::uint8_t> bytes = {'a', 'b', 'c', 'd'};
    MfcArchiveReader full(bytes);
    const std::string text = full.ReadFixedText(4);
    EXPECT_EQ(text, "abcd");
    MfcArchiveWriter w;
    w.WriteFixedText(text, 4);
    EXPECT_EQ(w.Bytes(), (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
}

}  // namespace
