// Large drawings are read and written in parts on several threads; the results must be
// those of a single pass in order.
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/dxf/Parallel.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/zgf/ZgfWriter.h"

#include "cad/dxf/Polylines.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <tamsora/TestPaths.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace dxf_large_drawing_test {

using namespace Zel;
using namespace Zel::cad;
using namespace Zel::cad::dxf;

namespace {

// Runs `f` with the given number of threads.
template <typename F>
auto with_threads(std::size_t threads, const F& f)
{
    detail::limit_workers(threads);
    try {
        auto result = f();
        detail::limit_workers(0);
        return result;
    } catch (...) {
        detail::limit_workers(0);
        throw;
    }
}

std::string hex(std::size_t v)
{
    char b[20];
    return std::string(b, static_cast<std::size_t>(std::snprintf(b, sizeof b, "%zX", v)));
}

// A drawing of several megabytes mixing the entity kinds whose reading depends on their
// neighbours: sequences (POLYLINE ... SEQEND, INSERT with ATTRIBs), block references,
// layers missing from the table, paper space, comments, codes written with and without
// indentation and CRLF line ends, an LWPOLYLINE followed by its HATCH, and associative
// hatches naming boundaries that come later in the file.
std::string large_drawing(const std::string& after_entities = "")
{
    std::string s =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  9\n$INSUNITS\n 70\n4\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\n0\n 62\n7\n  0\nLAYER\n  2\nL\n 62\n1\n"
        "  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n1\n 20\n1\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n2\n "
        "21\n1\n"
        "  0\nCIRCLE\n  8\n0\n 10\n1\n 20\n1\n 40\n0.5\n  0\nENDBLK\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n";
    for (std::size_t i = 0; s.size() < (std::size_t{7} << 20); ++i) {
        // Entity i has the handle 0x100 + 2 i (the HATCH after an LWPOLYLINE the next one).
        std::size_t handle = 0x100 + 2 * i;
        const std::string x = std::to_string(1000 + i % 977) + "." + std::to_string(i % 10);
        const std::string y = std::to_string(2000 + i % 613) + ".25";
        switch (i % 12) {
        case 0:
            // An associative hatch lending its colour to an LWPOLYLINE some 1500 entities on.
            s += "0\nHATCH\n5\n" + hex(handle++) + "\n8\nL\n62\n" + std::to_string(1 + i % 200) +
                 "\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n1\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1"
                 "\n20\n0\n"
                 "10\n1\n20\n1\n97\n1\n330\n" +
                 hex(0x100 + 2 * (i + 1507)) + "\n75\n1\n76\n1\n98\n0\n";
            break;
        case 1:
            s += "  0\r\nPOLYLINE\r\n  5\r\n" + hex(handle++) + "\r\n  8\r\nL\r\n 66\r\n1\r\n 70\r\n1\r\n";
            for (int v = 0; v < 6; ++v)
                s += "  0\r\nVERTEX\r\n  8\r\nL\r\n 10\r\n" + std::to_string(v) + "\r\n 20\r\n" + y + "\r\n 42\r\n" +
                     (v == 2 ? "0.5" : "0") + "\r\n";
            s += "  0\r\nSEQEND\r\n  8\r\nL\r\n";
            break;
        case 2:
            s += "  0\nINSERT\n  5\n" + hex(handle++) + "\n  8\nL\n 66\n1\n  2\nB\n 10\n" + x + "\n 20\n" + y +
                 "\n 50\n30\n  0\nATTRIB\n  8\nL\n  1\nvalue\n  0\nSEQEND\n";
            break;
        case 3:
            s += "  0\nLINE\n  5\n" + hex(handle++) + "\n  8\nX" + std::to_string(i % 7) + "\n 10\n" + x + "\n 20\n" +
                 y + "\n 11\n0\n 21\n0\n";
            break;
        case 4:
            s += "  0\nCIRCLE\n  5\n" + hex(handle++) + "\n 67\n1\n  8\nL\n 10\n" + x + "\n 20\n" + y + "\n 40\n3\n";
            break;
        case 5:
            s += "999\na comment\n  0\nTEXT\n  5\n" + hex(handle++) + "\n  8\nL\n 10\n" + x + "\n 20\n" + y +
                 "\n 40\n2\n  1\nT" + std::to_string(i) + "\n";
            break;
        case 6:
            s += "  0\nLWPOLYLINE\n  5\n" + hex(handle++) + "\n  8\nL\n 90\n3\n 70\n1\n 10\n0\n 20\n0\n 10\n" + x +
                 "\n 20\n0\n 42\n0.3\n 10\n" + x + "\n 20\n" + y + "\n";
            s += "  0\nHATCH\n  5\n" + hex(handle++) + "\n  8\nL\n 62\n5\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n0\n";
            break;
        default: {
            s += "  0\nLWPOLYLINE\n  5\n" + hex(handle++) + "\n  8\n" + (i % 2 ? "L" : "0") + "\n 62\n" +
                 std::to_string(i % 255 + 1) + "\n 90\n16\n 70\n0\n";
            for (int v = 0; v < 16; ++v)
                s += " 10\n" + std::to_string(v) + "." + x + "\n 20\n" + y + "\n" + (v % 5 == 1 ? " 42\n-0.25\n" : "");
        }
        }
    }
    return s + "  0\nENDSEC\n" + after_entities +
           "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n  0\nENDSEC\n  0\nEOF\n";
}

// The drawing above with nothing after its entities, built once for the tests.
const std::string& plain_large_drawing()
{
    static const std::string text = large_drawing();
    return text;
}

std::string read_as_zgf(const std::string& text)
{
    const document doc = parse(text);
    group root;
    convert_document(
        doc, root, {}, [](int i) { return i != 3; }, false);
    return zgf::write_to_string(root);
}

std::string failure_of(const std::string& text)
{
    try {
        read_as_zgf(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace

TEST(DxfLargeDrawing, ReadInPartsAsInOneGo)
{
    const std::string& text = plain_large_drawing();
    const std::string one = with_threads(1, [&] { return read_as_zgf(text); });
    const std::string parts = with_threads(4, [&] { return read_as_zgf(text); });
    EXPECT_GT(one.size(), std::size_t{1} << 20);
    EXPECT_TRUE(one == parts);
    const auto entities = with_threads(4, [&] { return parse(text).entities.size(); });
    EXPECT_EQ(entities, with_threads(1, [&] { return parse(text).entities.size(); }));
    EXPECT_GT(entities, std::size_t{20000});
}

TEST(DxfLargeDrawing, FaultsAsInOneGo)
{
    const std::string& text = plain_large_drawing();
    const std::size_t middle = text.find("\nLWPOLYLINE\n", text.size() / 2);
    ASSERT_NE(middle, std::string::npos);
    std::string bad_code = text;
    bad_code.insert(middle + 1, "LWPOLYLINE\n 10\n 1\nx\n  0\n");
    std::string no_end = text.substr(0, text.rfind("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS"));
    // A fault after the entities is reported at its own line.
    const std::string late = large_drawing("  0\nSECTION\n  2\nCLASSES\n  x\n");
    // A block referring to itself, inserted in the middle of the entities.
    std::string self = text;
    self.insert(middle - 3, "  0\nINSERT\n  8\nL\n  2\nS\n");
    self.insert(self.find("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES"),
                "  0\nBLOCK\n  2\nS\n  0\nINSERT\n  2\nS\n  0\nENDBLK\n");
    for (const std::string* t : std::initializer_list<const std::string*>{&bad_code, &no_end, &late, &self}) {
        const std::string one = with_threads(1, [&] { return failure_of(*t); });
        EXPECT_NE(one, "no failure");
        EXPECT_EQ(with_threads(4, [&] { return failure_of(*t); }), one);
    }
}

TEST(DxfLargeDrawing, WrittenInPartsAsInOneGo)
{
    group root;
    for (int layer = 0; layer < 6; ++layer) {
        auto& g = root.add_group();
        // Two groups share a layer name; one group is empty.
        g.strings.get_or_insert(four_cc("name")) = layer == 4 ? "Layer 1" : "Layer " + std::to_string(layer);
        g.colours.get_or_insert(four_cc("lcol")) = color{1, 0.5f, 0, 1};
        for (int k = 0; layer != 2 && k < 900; ++k) {
            const double x = 1000 + k * 0.5, y = 2000 + layer;
            if (k % 3 == 0) {
                auto& a = g.add_area();
                area_edge edge;
                auto ring = std::make_unique<geom::line>();
                ring->vertices = {{x, y}, {x + 1, y}, {x + 1, y + 1}};
                edge.geometry.push_back(std::move(ring));
                a.edges.push_back(std::move(edge));
                a.colours.get_or_insert(four_cc("fcol")) = color{0, 1, 0, 1};
            } else if (k % 3 == 1) {
                auto l = std::make_unique<line>();
                auto run = std::make_unique<geom::line>();
                run->vertices = {{x, y}, {x + 2, y + 3}};
                l->geometry.push_back(std::move(run));
                if (k % 9 == 1)
                    l->strings.get_or_insert(four_cc("text")) = "label " + std::to_string(k);
                g.children.push_back(std::move(l));
            } else {
                auto p = std::make_unique<point_3d>();
                p->position = {x, y, 3};
                p->strings.get_or_insert(four_cc("text")) = "P";
                g.children.push_back(std::move(p));
            }
        }
    }
    const auto text = [&](std::size_t threads) {
        std::string t = with_threads(threads, [&] { return write_drawing_text(root, dwg_write_options(), 7); });
        // The creation and update times differ between two writes.
        for (std::size_t at = t.find("\n$TD"); at != std::string::npos; at = t.find("\n$TD", at + 1)) {
            const std::size_t value = t.find("\n 40\n", at) + 5;
            t.erase(value, t.find('\n', value) - value);
        }
        return t;
    };
    const std::string one = text(1);
    EXPECT_GT(one.size(), std::size_t{1} << 20);
    EXPECT_TRUE(one == text(4));
    const document doc = parse(one);
    EXPECT_EQ(doc.layers.size(), 6u);  // "0" and five names
}

// A process pinned to fewer cores than the machine has must not start more threads than it
// can run; a caller that waits leaves every job to the workers.
TEST(DxfLargeDrawing, ThreadsKeepToTheUsableCores)
{
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof(saved), &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof(one), &one), 0);
    const std::size_t pinned = detail::worker_count();
    const std::size_t for_much = detail::workers_for(std::size_t{1} << 40, 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof(saved), &saved), 0);
    EXPECT_EQ(pinned, 1u);
    EXPECT_EQ(for_much, 1u);
    EXPECT_EQ(detail::worker_count(), static_cast<std::size_t>(CPU_COUNT(&saved)));

    const auto caller = std::this_thread::get_id();
    std::vector<std::thread::id> ran(64);
    const auto failures = detail::run_jobs(
        ran.size(), [&](std::size_t k) { ran[k] = std::this_thread::get_id(); }, 2, detail::caller::waits);
    for (std::size_t k = 0; k < ran.size(); ++k) {
        EXPECT_FALSE(failures[k]);
        EXPECT_NE(ran[k], caller) << "job " << k;
        EXPECT_NE(ran[k], std::thread::id()) << "job " << k;
    }
}

namespace {

// A drawing of some 100 MB of lines, written once for the tests below.
const std::filesystem::path& hundred_megabytes()
{
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::path(TAMSORA_TEST_HOME) / "dxf-100mb.dxf";
        std::ofstream out(path, std::ios::binary);
        std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        char line[160];
        for (std::size_t i = 0, written = 0; written < (std::size_t{100} << 20); ++i) {
            const int n =
                std::snprintf(line, sizeof line,
                              "0\nLINE\n5\n%zX\n8\nL\n10\n%zu.125\n20\n%zu.5\n30\n0\n11\n%zu.75\n21\n%zu.25\n31\n0\n",
                              i + 0x100, i % 100000, i / 1000, i % 100000 + 1, i / 1000 + 1);
            s.append(line, static_cast<std::size_t>(n));
            if (s.size() > (std::size_t{4} << 20)) {
                out << s;
                written += s.size();
                s.clear();
            }
        }
        out << s << "0\nENDSEC\n0\nEOF\n";
        return path;
    }();
    return file;
}

}  // namespace

// A read of 100 MB that its progress hook stops ends soon after (in the parse and in the
// conversion, on one thread and on several) as cancelled, adding nothing to the model; the
// hook is not called again, and the fractions it was given never fall.
TEST(DxfLargeDrawing, ACancelStopsTheReadSoonAndAddsNothing)
{
    const auto& file = hundred_megabytes();
    ASSERT_GE(std::filesystem::file_size(file), std::size_t{100} << 20);
    // The processor time of the whole process, not the wall clock: on a busy machine the read's
    // threads wait for a processor, which says nothing of how soon it stops.
    const auto processor_seconds = [] {
        timespec now{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
        for (const double at : {0.0, 0.3, 0.8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, cancelled at " + std::to_string(at));
            group root;
            root.add_group().strings.get_or_insert(four_cc("name")) = "kept";
            drawing_reader reader;
            double last = -1;
            bool after = false;
            int calls = 0;
            double stopped = -1;
            reader.progress = [&](double fraction) {
                ++calls;
                EXPECT_LT(stopped, 0) << "called after it stopped the read";
                EXPECT_GE(fraction, last);
                EXPECT_LE(fraction, 1.0);
                last = fraction;
                if (fraction >= at) {
                    stopped = processor_seconds();
                    return false;
                }
                after = after || fraction > 0;
                return true;
            };
            const auto outcome = with_threads(threads, [&] {
                return reader.read_drawing(
                    file, root, {}, true, [](int) { return true; }, false);
            });
            const double seconds = processor_seconds() - stopped;
            EXPECT_EQ(outcome, read_outcome::cancelled);
            ASSERT_EQ(root.children.size(), 1u);
            EXPECT_EQ(root.children[0]->get_string_property(four_cc("name"), ""), "kept");
            EXPECT_TRUE(reader.messages().empty());
            // In the conversion most of that time frees the half-built model (some 700,000
            // lines), which the sanitizers slow down several times: 0.4 to 0.65 s optimised,
            // about 1 s under them.
#ifdef __SANITIZE_ADDRESS__
            constexpr double converting = 3.0;
#else
            constexpr double converting = 1.0;
#endif
            EXPECT_LT(seconds, at > 0.5 ? converting : 0.25);
            std::printf("%zu threads, cancelled at %.2f after %d calls: stopped after %.3f s of processor time\n",
                        threads, last, calls, seconds);
            if (at > 0) {
                EXPECT_TRUE(after);
            }
        }
    }
    // The plain interface of polylines passes the cancel on as read_cancelled.
    EXPECT_THROW(read_polylines(file, 0.01, false, {}, nullptr, [](double) { return false; }), read_cancelled);
}

// A read its hook lets finish is told every step up to 1.
TEST(DxfLargeDrawing, AReadToTheEndReachesOne)
{
    const std::string& text = plain_large_drawing();
    const auto file = std::filesystem::path(TAMSORA_TEST_HOME) / "dxf-progress.dxf";
    std::ofstream(file, std::ios::binary) << text;
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
        drawing_reader reader;
        std::vector<double> seen;
        reader.progress = [&](double fraction) {
            seen.push_back(fraction);
            return true;
        };
        group root;
        EXPECT_EQ(with_threads(threads,
                               [&] {
                                   return reader.read_drawing(
                                       file, root, {}, false, [](int) { return true; }, false);
                               }),
                  read_outcome::complete);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), 0.0);
        EXPECT_EQ(seen.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_FALSE(root.children.empty());
        // The same file read as a document alone.
        seen.clear();
        const document doc = read_file(file, [&](double fraction) {
            seen.push_back(fraction);
            return true;
        });
        EXPECT_FALSE(doc.entities.empty());
        EXPECT_FALSE(seen.empty());
        EXPECT_EQ(read_header(file).insertion_units, 4);
    }
}

}  // namespace dxf_large_drawing_test
