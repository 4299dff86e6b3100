#pragma once
// The zgf file kinds: a bit set (`file_kind`) whose single bits name the kinds of survey
// background data stored as zgf, each with its file extension (without the dot) and its
// file-dialog description. 4096 is the plain zgf file, or no kind found.
#include <filesystem>
#include <string>

namespace Zel::zgf {

using file_kind = int;

inline constexpr file_kind kind_plain = 4096;

// 1 "zgfline", 2 "zgfback", 4 "zgfdes", 8 "zgfanno", 16 "zgfvom", 32 "zgdhom",
// 64 "zgfarea", 128 "zgfcont"; any other value "zgf".
std::string file_extension(const file_kind& kind);
std::wstring file_extension_wide(const file_kind& kind);

// The kind whose extension the path's last extension is, letter case ignored: 0 for ".zgf",
// the bit for a kind's extension, 4096 for no or another extension.
file_kind file_kind_from_path(const std::filesystem::path& path);

// A filter for the open and save dialogs: with a description, "<description> (*.ext)|*.ext|" for
// the extension of `kinds`; without, one such entry per bit set (1 ... 128, 4096) with the
// bit's own description; `terminate` appends the closing "|".
std::string file_dialog_filter(const file_kind& kinds, bool terminate, const std::string& description);

}  // namespace Zel::zgf
