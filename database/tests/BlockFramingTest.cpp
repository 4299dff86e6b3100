/*
 * Runs the block header and the single file word through the table check of CodecCases.h, then
 * reads one stored header byte by byte to fix its byte order and its refusal of short input.
 */
#include "database/codecs/BlockFileFormat.h"

#include "database/tests/CodecCases.h"

namespace {

using codec_cases::Check;
using codec_cases::Number;

TEST(BlockFraming, HeaderAndWordFieldsOwnTheirBytes)
{
    Check<sBlockHeader>({Number("id", 0, &sBlockHeader::id), Number("size", 4, &sBlockHeader::size)});
    using Zel::BlockFile::FileWord;
    Check<FileWord>({Number("value", 0, &FileWord::value)});
}

TEST(BlockFraming, HeaderOfAStoredBlock)
{
    // Block 33 of 0x01020304 bytes, as the file holds it.
    const std::vector<std::uint8_t> stored{33, 0, 0, 0, 4, 3, 2, 1};
    const sBlockHeader h = sBlockHeader::Read(stored);
    EXPECT_EQ(h.id, 33);
    EXPECT_EQ(h.DataSize(), 0x01020304u);
    // The 0xEE filling shows that WriteTo sets all eight bytes.
    std::vector<std::uint8_t> back(sBlockHeader::kSize, 0xEE);
    h.WriteTo(back);
    EXPECT_EQ(back, stored);
    const std::vector<std::uint8_t> tooShort{33, 0, 0, 0, 4, 3, 2};
    EXPECT_THROW(sBlockHeader::Read(tooShort), std::out_of_range);
}

}  // namespace
