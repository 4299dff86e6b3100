#pragma once
// The XML file of a list of user-defined ASCII layouts.
#include <cstdint>
#include <string>

#include "soundvelocity/ascii/Layout.h"

namespace Zel::Format::ASCII {

inline constexpr int kLayoutFileVersion = 20070726;
// A file of hundreds of layouts stays far below this.
inline constexpr std::uintmax_t kMaxLayoutFileBytes = 4u << 20;

class CLayoutFile {
public:
    explicit CLayoutFile(CLayoutList& layouts) : m_layouts(layouts) {}
    virtual ~CLayoutFile() = default;

    // Appends the file's layouts to the list. False for a missing file, another
    // version, malformed XML or a promised layout or field that is missing; the
    // complete layouts before the fault stay appended. A folder, an unreadable
    // file or one past kMaxLayoutFileBytes is also logged with its name and cause.
    bool Read(const std::string& path);
    // The same over the file's content in memory.
    bool ReadText(const std::string& content);
    // Writes the whole list, creating missing folders; the old file stays
    // untouched when the write fails (false).
    bool Write(const std::string& path) const;
    // The XML text Write puts into the file.
    std::string ToText() const;

private:
    CLayoutList& m_layouts;
};

}  // namespace Zel::Format::ASCII
