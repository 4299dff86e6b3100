#pragma once
// The one guard of every writer of a file the user names (exports, prints to a
// file, reports, logs, settings, Save As): a template this program has open,
// or one another program holds (by its lock, or by the label of a holder on
// another machine), is never written over, nor through a symbolic or a hard
// link to one. Every replacement and append of platform/FileReplace.h asks it
// before it writes; a writer that speaks to the user asks it first to say why.
#include <cstdint>
#include <string>

namespace Zel {

// Tells the guard that a template is open in this program while it is set.
class OpenTemplateMark {
public:
    OpenTemplateMark() = default;
    ~OpenTemplateMark();
    OpenTemplateMark(const OpenTemplateMark&) = delete;
    OpenTemplateMark& operator=(const OpenTemplateMark&) = delete;
    // Marks `path` (in place of a path marked before).
    void Set(const std::string& path);
    void Clear();
    std::uint64_t Id() const { return m_id; }

private:
    std::uint64_t m_id = 0;
};

// Why `target` may not be written: "\"<target>\" is in use by <holder>: it is
// not replaced."; empty when it may. `own`: the writer's own template (the
// document saving its file), which is not in use by the writer itself;
// `ownLocked`: the writer holds its lock, so no lock on it is another's.
std::string WriteRefusal(const std::string& target, const OpenTemplateMark* own = nullptr, bool ownLocked = false);

// "\"<target>\" is in use by <holder>: it is not replaced."
std::string InUseText(const std::string& target, const std::string& holder);
// The holder of a template open in this program.
inline constexpr const char* kThisProgram = "this program, which has it open as a template";

// WriteRefusal, said with "No file was written." under `caption`; true when
// `target` may be written.
bool MayWriteChosenFile(const std::string& target, const std::string& caption = "Tamsora");

}  // namespace Zel
