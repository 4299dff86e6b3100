#pragma once
// XML inputs shared by the tests of the XML readers.
#include <string>

namespace TamsoraTest {

// Seven entities, each ten of the one before: a few hundred bytes whose attribute expands to 10 MB.
inline std::string EntityMultiplyingDocument()
{
    std::string text = "<!DOCTYPE r [\n<!ENTITY l0 \"laughlaugh\">\n";
    for (int i = 1; i < 7; ++i) {
        text += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            text += "&l" + std::to_string(i - 1) + ";";
        text += "\">\n";
    }
    return text + "]>\n<r a=\"&l6;\"/>";
}

}  // namespace TamsoraTest
