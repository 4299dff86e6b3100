/*
 * Pins down how Zel::zgf maps kind values to extensions, paths back to kinds, and kind sets to
 * dialog filter strings, through tables of inputs and expected results. The kind or path under
 * test is streamed into the check, so a failing row names itself.
 */
#include "foundation/text/ZgfFileExtension.h"

#include <gtest/gtest.h>

TEST(ZgfFileExtension, OneExtensionPerKindBit)
{
    // Only a single bit from 1 to 128 has its own extension; 3, which is 1 and 2 together, expects
    // the plain "zgf", as do 0, 256, 4096 and -1.
    const std::pair<int, const char*> cases[] = {
        {1, "zgfline"}, {2, "zgfback"},  {4, "zgfdes"},    {8, "zgfanno"}, {16, "zgfvom"},
        {32, "zgdhom"}, {64, "zgfarea"}, {128, "zgfcont"}, {0, "zgf"},     {3, "zgf"},
        {256, "zgf"},   {4096, "zgf"},   {-1, "zgf"},
    };
    for (const auto& [kind, extension] : cases)
        EXPECT_EQ(Zel::zgf::file_extension(kind), extension) << kind;
}

TEST(ZgfFileExtension, WideFormGivesTheSameText)
{
    for (int kind : {0, 1, 32, 128, 4096, -1}) {
        const std::string narrow = Zel::zgf::file_extension(kind);
        EXPECT_EQ(Zel::zgf::file_extension_wide(kind), std::wstring(narrow.begin(), narrow.end())) << kind;
    }
}

TEST(ZgfFileExtension, KindFromPath)
{
    // Letter case is ignored and only the last extension of the file name counts; anything else
    // expects 4096. "shift.zgfhom" is such a miss because kind 32 is spelled "zgdhom".
    const std::pair<const char*, int> cases[] = {
        {"/data/plan.ZGFLINE", 1},  {"model.zgfdes", 4},        {"shift.zgdhom", 32},  {"shift.zgfhom", 4096},
        {"plain.zgf", 0},           {"PLAIN.ZGF", 0},           {"noextension", 4096}, {"notes.txt", 4096},
        {"plan.zgfline.bak", 4096}, {"dir.zgfline/file", 4096}, {"areas.ZgfArea", 64},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(Zel::zgf::file_kind_from_path(path), kind) << path;
}

TEST(ZgfFileExtension, DialogFilter)
{
    // Without a description each bit gets its own entry; with one there is a single entry, so 2 |
    // 8 expects just "*.zgf". Terminating adds one more "|", even to an empty list.
    struct Case {
        int kinds;
        bool terminate;
        const char* description;
        const char* filter;
    } const cases[] = {
        {1 | 4, true, "", "Line Planning Files (*.zgfline)|*.zgfline|Design Model Files (*.zgfdes)|*.zgfdes||"},
        {0, false, "", ""},
        {0, true, "", "|"},
        {4096, false, "", "ZGF Files (*.zgf)|*.zgf|"},
        {2 | 8, false, "Background data", "Background data (*.zgf)|*.zgf|"},
        {4, true, "Head models", "Head models (*.zgfdes)|*.zgfdes||"},
        {32 | 4096, false, "", "Shift Model Files (*.zgdhom)|*.zgdhom|ZGF Files (*.zgf)|*.zgf|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::zgf::file_dialog_filter(c.kinds, c.terminate, c.description), c.filter) << c.kinds;
}
