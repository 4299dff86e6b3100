// Speed of the DXF layer on a drawing of about 100 MB: reading it sequentially (the
// baseline), reading it into the CAD model, and writing a model of the same size. Times
// are wall-clock times; the CPU column is the CPU time of the whole process (all threads).
// Then reading drawings of 40k, 200k and 1e6 entities and writing lines with text labels next to the
// peers, alternated (PeerComparison.h): ezdxf and GDAL's OGR DXF driver, each through Python in a
// process of its own started for every read or write (dxf_peer.py times the read or the write
// only, not the start of Python nor the building of the drawing to write). The peers work on one
// thread, so ours does too in these rows; each side frees what it read where the peer does: OGR
// frees every feature as it counts it (inside its time), ezdxf keeps its document to the end of
// its process (outside). Last, reading on four threads next to reading on one thread, at 200k and
// 1e6 entities, nine rounds: a fixed count, because the threads the reader chooses are the cores
// free at the moment, and on a shared machine their number, and the ratio with it, varies.
#include "PeerComparison.h"
#include "ScratchFolder.h"

#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/dxf/Parallel.h"
#include "cad/geometry/FourCC.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// A model of ten layers of lightweight polylines, lines and circles.
const Zel::cad::group& Model()
{
    static const Zel::cad::group root = [] {
        Zel::cad::group r;
        for (int layer = 0; layer < 10; ++layer) {
            auto& g = r.add_group();
            g.strings.get_or_insert(Zel::four_cc("name")) = "Layer " + std::to_string(layer);
            g.colours.get_or_insert(Zel::four_cc("lcol")) = Zel::color{1, 0.5f, 0, 1};
            for (int k = 0; k < 4800; ++k) {
                auto l = std::make_unique<Zel::cad::line>();
                auto run = std::make_unique<Zel::cad::geom::line>();
                for (int i = 0; i < 64; ++i)
                    run->vertices.push_back({123456.789 + k + i * 0.25, 6543210.123 + layer + i * 0.5});
                l->geometry.push_back(std::move(run));
                l->geometry.push_back(
                    std::make_unique<Zel::cad::geom::arc>(0.0, 1.5, 2.5, Zel::vertex<double>{k * 1.0, 7.0}, 0));
                g.children.push_back(std::move(l));
            }
        }
        return r;
    }();
    return root;
}

const std::string& DxfFile()
{
    static const std::string path = [] {
        const std::string p = tamsora_bench::scratch_folder::file("dxfbench.dxf");
        Zel::cad::dxf::write_drawing(p, Model(), Zel::cad::dxf::dwg_write_options(), 7, true);
        return p;
    }();
    return path;
}

void BM_DxfReadFileSequentially(benchmark::State& state)
{
    std::vector<char> buffer(1 << 20);
    std::size_t total = 0;
    const std::string& file = DxfFile();
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        total = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_DxfReadFileSequentially)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// For comparison: the file read whole into fresh memory of its own, as a reader that keeps
// the text must.
void BM_DxfReadFileWhole(benchmark::State& state)
{
    const std::string& file = DxfFile();
    const auto size = std::filesystem::file_size(file);
    for (auto _ : state) {
        std::string text(size, '\0');
        std::ifstream in(file, std::ios::binary);
        in.read(text.data(), static_cast<std::streamsize>(size));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DxfReadFileWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The file into the CAD model: tags, sections, and the conversion of every entity.
void BM_DxfReadDrawing(benchmark::State& state)
{
    const auto size = std::filesystem::file_size(DxfFile());
    Model();
    for (auto _ : state) {
        auto root = std::make_unique<Zel::cad::group>();
        Zel::cad::dxf::drawing_reader().read_drawing(
            DxfFile(), *root, {}, false, [](int) { return true; }, false);
        benchmark::DoNotOptimize(root->children.size());
        // Freeing the model is not part of reading it.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DxfReadDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Only the tags and sections, without the conversion.
void BM_DxfParse(benchmark::State& state)
{
    const auto size = std::filesystem::file_size(DxfFile());
    for (auto _ : state) {
        const auto doc = Zel::cad::dxf::read_file(DxfFile());
        benchmark::DoNotOptimize(doc.entities.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DxfParse)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The baseline of writing: as many bytes as the drawing's file written sequentially to a
// new file from a 1 MB buffer.
void BM_DxfWriteFileSequentially(benchmark::State& state)
{
    const std::string path = tamsora_bench::scratch_folder::file("dxfbench-plain.dat");
    const auto size = std::filesystem::file_size(DxfFile());
    const std::vector<char> buffer(1 << 20, 'x');
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (std::size_t done = 0; done < size; done += buffer.size())
            out.write(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), size - done)));
        out.close();
        benchmark::DoNotOptimize(out.good());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    std::filesystem::remove(path);
}
BENCHMARK(BM_DxfWriteFileSequentially)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The model written to the file (through the temporary file and the rename).
void BM_DxfWriteDrawing(benchmark::State& state)
{
    const std::string path = tamsora_bench::scratch_folder::file("dxfbench-out.dxf");
    Model();
    for (auto _ : state)
        Zel::cad::dxf::write_drawing(path, Model(), Zel::cad::dxf::dwg_write_options(), 7, true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_DxfWriteDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Ten layers ("Layer 0" to "Layer 9") of `per_layer` lines each, line k of every layer a polyline
// of four vertices that `finish(line, layer, k)` may add to.
template <typename Finish>
std::unique_ptr<Zel::cad::group> TenLayersOfLines(int per_layer, const Finish& finish)
{
    auto root = std::make_unique<Zel::cad::group>();
    for (int layer = 0; layer < 10; ++layer) {
        auto& g = root->add_group();
        g.strings.get_or_insert(Zel::four_cc("name")) = "Layer " + std::to_string(layer);
        for (int k = 0; k < per_layer; ++k) {
            auto l = std::make_unique<Zel::cad::line>();
            auto run = std::make_unique<Zel::cad::geom::line>();
            for (int i = 0; i < 4; ++i)
                run->vertices.push_back({123456.789 + k + i * 0.25, 6543210.123 + layer + i * 0.5});
            l->geometry.push_back(std::move(run));
            finish(*l, layer, k);
            g.children.push_back(std::move(l));
        }
    }
    return root;
}

// Lightweight polylines of four vertices and as many arcs on ten layers, `per_layer` of each.
std::string PeerFile(int per_layer)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[per_layer];
    if (path.empty()) {
        const auto root = TenLayersOfLines(per_layer, [](Zel::cad::line& l, int, int k) {
            l.geometry.push_back(
                std::make_unique<Zel::cad::geom::arc>(0.0, 1.5, 2.5, Zel::vertex<double>{k * 1.0, 7.0}, 0));
        });
        path = tamsora_bench::scratch_folder::file("dxfbench-peer-" + std::to_string(per_layer) + ".dxf");
        Zel::cad::dxf::write_drawing(path, *root, Zel::cad::dxf::dwg_write_options(), 7, true);
    }
    return path;
}

enum class freed { inside, outside };

// Reads `file` into a model, which is freed inside the time or after it.
double ReadOurs(const std::string& file, freed when = freed::outside)
{
    auto root = std::make_unique<Zel::cad::group>();
    const double s = tamsora_bench::seconds_of([&] {
        Zel::cad::dxf::drawing_reader().read_drawing(
            file, *root, {}, false, [](int) { return true; }, false);
        benchmark::DoNotOptimize(root->children.size());
        if (when == freed::inside)
            root.reset();
    });
    return s;
}

// `f` with the reader and writer on `threads` threads (the calling one among them).
template <typename F>
double OnThreads(std::size_t threads, F&& f)
{
    Zel::cad::dxf::detail::limit_workers(threads);
    const double s = f();
    Zel::cad::dxf::detail::limit_workers(0);
    return s;
}

template <typename F>
double OnOneThread(F&& f)
{
    return OnThreads(1, std::forward<F>(f));
}

double ReadOnOneThread(const std::string& file, freed when = freed::outside)
{
    return OnOneThread([&] { return ReadOurs(file, when); });
}

double ReadOnThreads(const std::string& file, std::size_t threads)
{
    return OnThreads(threads, [&] { return ReadOurs(file); });
}

// The lines of PeerFile without arcs, each with its text label, as dxf_peer.py builds them.
const Zel::cad::group& LabelledLines(int per_layer)
{
    static std::map<int, std::unique_ptr<Zel::cad::group>> models;
    auto& model = models[per_layer];
    if (!model)
        model = TenLayersOfLines(per_layer, [](Zel::cad::line& l, int layer, int k) {
            l.strings.get_or_insert(Zel::four_cc("text")) = "L" + std::to_string(layer) + "-" + std::to_string(k);
        });
    return *model;
}

double WriteOurs(int per_layer)
{
    const std::string path = tamsora_bench::scratch_folder::file("dxfbench-labelled.dxf");
    const auto& model = LabelledLines(per_layer);
    const double s = tamsora_bench::seconds_of(
        [&] { Zel::cad::dxf::write_drawing(path, model, Zel::cad::dxf::dwg_write_options(), 7, true); });
    std::filesystem::remove(path);
    return s;
}

// The seconds the peer's script reports for `arguments`, or an empty side when the peer is not
// installed.
tamsora_bench::timed_side PythonPeer(const std::string& peer, std::function<std::string()> arguments)
{
    const std::string script = std::string(TAMSORA_SOURCE_DIR) + "/bench/dxf_peer.py";
    const std::string probe = "/usr/bin/python3 " + script + " " + peer + " --probe >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
        return {};
    return [script, arguments = std::move(arguments)] {
        const std::string command = "/usr/bin/python3 " + script + " " + arguments();
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0.0;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = 0.0;
        if (pipe)
            ::pclose(pipe);
        return seconds;
    };
}

tamsora_bench::timed_side ReadingPeer(const std::string& peer, int per_layer)
{
    return PythonPeer(peer, [peer, per_layer] { return peer + " " + PeerFile(per_layer); });
}

tamsora_bench::timed_side WritingPeer(const std::string& peer, int per_layer)
{
    return PythonPeer(peer, [peer, per_layer] {
        return "write-" + peer + " " + std::to_string(per_layer) + " " +
               tamsora_bench::scratch_folder::file("dxfbench-peer-written.dxf");
    });
}

// ezdxf reads some 3k entities a second on a loaded machine: it gets the smaller drawing.
// OGR's driver does work of its own besides: it turns arcs into lines of 23 vertices and gives
// every feature a style string and its fields.
// Writing, OGR puts a label out as MTEXT (it has no TEXT), the project as TEXT.
void RegisterPeers()
{
    tamsora_bench::register_comparison({"DXF read 40k entities into the model, one thread", "dxf::drawing_reader",
                                        "ezdxf", 1.0, [] { return ReadOnOneThread(PeerFile(2000)); },
                                        ReadingPeer("ezdxf", 2000), 3});
    tamsora_bench::register_comparison({"DXF read 200k entities into the model, one thread, freed inside the time",
                                        "dxf::drawing_reader", "GDAL OGR DXF (every feature)", 1.0,
                                        [] { return ReadOnOneThread(PeerFile(10000), freed::inside); },
                                        ReadingPeer("ogr", 10000)});
    tamsora_bench::register_comparison({"DXF read 1e6 entities into the model, one thread, freed inside the time",
                                        "dxf::drawing_reader", "GDAL OGR DXF (every feature)", 0.7,
                                        [] { return ReadOnOneThread(PeerFile(50000), freed::inside); },
                                        ReadingPeer("ogr", 50000)});
    tamsora_bench::register_comparison(
        {"DXF write 20k lines with text labels (40k entities), one thread", "dxf::write_drawing", "ezdxf", 1.0,
         [] { return OnOneThread([] { return WriteOurs(1000); }); }, WritingPeer("ezdxf", 1000), 3});
    tamsora_bench::register_comparison(
        {"DXF write 50k lines with text labels (100k entities), one thread", "dxf::write_drawing", "GDAL OGR DXF", 0.5,
         [] { return OnOneThread([] { return WriteOurs(5000); }); }, WritingPeer("ogr", 5000)});
    tamsora_bench::register_comparison({"DXF read 200k entities, four threads vs one thread", "dxf::drawing_reader",
                                        "dxf::drawing_reader on one thread", 1.0,
                                        [] { return ReadOnThreads(PeerFile(10000), 4); },
                                        [] { return ReadOnOneThread(PeerFile(10000)); }, 9});
    tamsora_bench::register_comparison({"DXF read 1e6 entities, four threads vs one thread", "dxf::drawing_reader",
                                        "dxf::drawing_reader on one thread", 1.0,
                                        [] { return ReadOnThreads(PeerFile(50000), 4); },
                                        [] { return ReadOnOneThread(PeerFile(50000)); }, 9});
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterPeers();
    return tamsora_bench::run_main(argc, argv);
}
