// Exits 1 when the compiler drops the conversion to single precision of a value it then
// widens again. g++ 12.2 at -O2 does, when its superword-level vectoriser pairs the two
// members of the returned pair: the nodes hold 0.37 rather than 0.37f.
#include <cstdio>
#include <vector>

struct pair {
    double x, y;
};

struct node_case {
    double ux, uy;
    int odd_node;
    pair odd;
};

__attribute__((noinline)) bool converted(const std::vector<pair>& g, double ux)
{
    volatile float single = 0.37f;
    return g[0].x == static_cast<double>(single) * ux;
}

int main()
{
    const auto node = [](int k, double ux, double uy) {
        return pair{static_cast<float>(0.37 + 0.011 * k) * ux, static_cast<float>(-1.3 + 0.029 * k) * uy};
    };
    const node_case cases[] = {{1.0, 1.0, -1, {}}, {2.0, -2.0, 1, {0.0, 0.0}}};
    bool kept = true;
    for (const node_case& c : cases) {
        std::vector<pair> g(4);
        for (int n = 0; n < 4; ++n)
            g[n] = n == c.odd_node ? c.odd : node(n, c.ux, c.uy);
        kept = kept && converted(g, c.ux);
    }
    if (!kept)
        std::puts("the conversion to float was dropped");
    return kept ? 0 : 1;
}
