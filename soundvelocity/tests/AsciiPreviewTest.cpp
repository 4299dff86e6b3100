/*
 * Loads small temporary files with LoadPreviewLines and checks the numbered lines, then the
 * document and title built for display. PreviewText carries the lines with their counts and
 * longest length from the loader to PreviewDocument.
 */
#include "soundvelocity/ascii/Preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace Zel::Format::ASCII;

std::string Write(const std::string& content)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("preview-" + std::to_string(::getpid()) + ".txt")).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(AsciiPreview, FirstThousandLinesNumbered)
{
    std::string content;
    for (int i = 1; i <= 1500; ++i)
        content += "line " + std::to_string(i) + "\n";
    const std::string path = Write(content);
    const PreviewText text = LoadPreviewLines(path);
    EXPECT_EQ(text.lineCount, 1000);
    // Number and padding fill five columns, so 1 is followed by four blanks and 1000 by one. Lines
    // end in CR LF whatever the file uses.
    EXPECT_NE(text.lines.find("1    line 1\r\n"), std::string::npos);
    EXPECT_NE(text.lines.find("1000 line 1000\r\n\r\n--- ONLY FIRST 1000 LINES ARE PREVIEWED ---"), std::string::npos);
    EXPECT_EQ(text.lines.find("line 1001"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(AsciiPreview, TabsRulerAndTitle)
{
    const std::string path = Write("a\tb\tc\r\n1234567890123456789012345\n");
    const PreviewText text = LoadPreviewLines(path);
    EXPECT_EQ(text.tabLines, 1);
    EXPECT_EQ(text.longest, 25);
    EXPECT_NE(text.lines.find("1    a b c\r\n"), std::string::npos);
    const std::string document = PreviewDocument(text);
    // rfind from position 0 matches at the very start or not at all. The ruler is as long as the
    // longest line, here 25.
    EXPECT_EQ(document.rfind("     TAB DELIMITED CHARACTERS FOUND\r\n\r\n     Col      10        20        \r\n"
                             "Row  1234567890123456789012345\r\n",
                             0),
              0u);
    EXPECT_EQ(PreviewTitle("C:\\data\\cast.txt"), "Preview of cast.txt");
    EXPECT_EQ(PreviewTitle("/data/cast.txt"), "Preview of cast.txt");
    std::filesystem::remove(path);
    // The file is gone by now: loading it gives an empty text, and the ruler has no columns.
    EXPECT_EQ(PreviewDocument(LoadPreviewLines(path)), "     Col      \r\nRow  \r\n");
}

}  // namespace
