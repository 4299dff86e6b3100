// g++ 12 at -O3 warns of overlapping, oversized or out-of-bounds copies inside std::string and
// std::vector where there are none: short literals assigned, strings joined with operator+,
// a vector cut and grown again.
#include <string>
#include <vector>

namespace {
struct Record {
    std::string text;
};
void Toggle(std::string& s) { s = s == "x" ? "y" : "x"; }
std::string Prefixed(const std::string& name) { return "/" + name; }
std::string Named(int id) { return "d" + std::to_string(id); }

struct Pages {
    std::vector<int> pages;
    void Cut(std::size_t n)
    {
        if (pages.size() > n)
            pages.resize(n);
    }
    void Sequence(int id)
    {
        Cut(1);
        if (id > 2)
            pages.push_back(4);
        for (int p : {5, 6, 7})
            pages.push_back(p);
    }
};
}  // namespace

int main(int argc, char**)
{
    Record r;
    r.text = argc > 5 ? "3" : "B";
    Toggle(r.text);
    std::string path;
    for (int k = 0; k < argc; ++k)
        path += (path.empty() ? "" : "\\") + std::string(static_cast<std::size_t>(k), 'k');
    Pages p;
    p.Sequence(argc);
    return Prefixed(r.text).size() + path.size() + Named(argc).size() + p.pages.size() == 0 ? 1 : 0;
}
