/*
 * Maps zgf file kinds to extensions and dialog texts, and paths back to kinds. The lookups rest on
 * the table kKinds: file_extension searches it, file_kind_from_path compares a path with the
 * results of that search, and file_dialog_filter walks it in order, which fixes the order of the
 * dialog entries.
 */
#include "foundation/text/ZgfFileExtension.h"

#include <cwctype>

namespace Zel::zgf {

namespace {

struct kind_entry {
    file_kind bit;
    const char* extension;
    const char* description;
};

constexpr kind_entry kKinds[] = {
    {1, "zgfline", "Line Planning Files"},  {2, "zgfback", "Background Files"},
    {4, "zgfdes", "Design Model Files"},    {8, "zgfanno", "Annotation Files"},
    {16, "zgfvom", "Vertical Model Files"}, {32, "zgdhom", "Shift Model Files"},  // sic: "gd", as the files have it
    {64, "zgfarea", "Area Files"},          {128, "zgfcont", "Contour or Sounding Files"},
    {kind_plain, "zgf", "ZGF Files"},
};

bool same_ignoring_case(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<std::wint_t>(a[i])) != std::towupper(static_cast<std::wint_t>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string file_extension(const file_kind& kind)
{
    // The whole value must match, so a combination of bits such as 3 finds no entry and gets
    // "zgf".
    for (const kind_entry& k : kKinds)
        if (k.bit == kind)
            return k.extension;
    return "zgf";
}

std::wstring file_extension_wide(const file_kind& kind)
{
    const std::string narrow = file_extension(kind);
    // Widening char by char is enough because the extensions in the table are plain ASCII.
    return std::wstring(narrow.begin(), narrow.end());
}

file_kind file_kind_from_path(const std::filesystem::path& path)
{
    // The path's extension includes its dot, which is why a dot is put before the candidates
    // below.
    const std::wstring extension = path.extension().wstring();
    if (extension.empty())
        return kind_plain;
    // Candidates in ascending order: 0 (the first value whose extension is "zgf"), then the bits.
    for (const file_kind c : {0, 1, 2, 4, 8, 16, 32, 64, 128})
        if (same_ignoring_case(L"." + file_extension_wide(c), extension))
            return c;
    return kind_plain;
}

std::string file_dialog_filter(const file_kind& kinds, bool terminate, const std::string& description)
{
    std::string filter;
    auto entry = [&filter](const std::string& text, const std::string& ext) {
        filter += text + " (*." + ext + ")|*." + ext + "|";
    };
    if (!description.empty()) {
        entry(description, file_extension(kinds));
    } else {
        // Kinds 3 gives "Line Planning Files (*.zgfline)|*.zgfline|Background Files
        // (*.zgfback)|*.zgfback|".
        for (const kind_entry& k : kKinds)
            if (kinds & k.bit)
                entry(k.description, k.extension);
    }
    if (terminate)
        filter += "|";
    return filter;
}

}  // namespace Zel::zgf
