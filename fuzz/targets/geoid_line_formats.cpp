// Geoid line files (text points, "geoid" files, SZ records) parsed into survey lines and
// cross lines; the first byte picks the format.
#include "FuzzTarget.h"

#include "heights/lines/GeoidLines.h"

#include <sstream>

namespace {

struct Sink : GeoidLineProject {
    int lines = 0;
    int NewSet(const std::string&, int, const GeoidLinePoint&, const GeoidLinePoint&, const std::string&,
               std::int32_t) override
    {
        return lines++;
    }
    bool CloseSet(int line) override { return line >= 0 && line < lines; }
    bool AppendPoint(int line, const GeoidLinePoint&) override { return line >= 0 && line < lines; }
};

}  // namespace

TAMSORA_FUZZ_TARGET(geoid_line_formats)
{
    if (size < 1)
        return 0;
    static constexpr int kFormats[] = {30, 33, 34};
    std::istringstream in(std::string(TamsoraFuzz::AsText(data + 1, size - 1)));
    GeoidLineSet set;
    Sink sink;
    GeoidLineCounts counts;
    (void)set.Import(
        kFormats[data[0] % 3], [&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, sink,
        counts);
    (void)set.OrderLines();
    set.StoreLinesInProject(sink, "fuzz.txt");
    (void)set.BuildLineOutline(sink, "fuzz.txt", 10, 1);
    return 0;
}
