// g++ 12 at -O3 warns of overlapping or oversized copies inside std::string where there are
// none: short literals assigned and strings joined with operator+.
#include <string>

namespace {
struct Record {
    std::string text;
};
void Toggle(std::string& s) { s = s == "x" ? "y" : "x"; }
std::string Prefixed(const std::string& name) { return "/" + name; }
}  // namespace

int main(int argc, char**)
{
    Record r;
    r.text = argc > 5 ? "3" : "B";
    Toggle(r.text);
    std::string path;
    for (int k = 0; k < argc; ++k)
        path += (path.empty() ? "" : "\\") + std::string(static_cast<std::size_t>(k), 'k');
    return Prefixed(r.text).size() + path.size() == 0 ? 1 : 0;
}
