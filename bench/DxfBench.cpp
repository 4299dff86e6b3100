// Speed of the DXF layer on a drawing of about 100 MB: reading it sequentially (the
// baseline), reading it into the CAD model, and writing a model of the same size. Times
// are wall-clock times; the CPU column is the CPU time of the whole process (all threads).
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/geometry/FourCC.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
                l->geometry.push_back(std::make_unique<Zel::cad::geom::arc>(0.0, 1.5, 2.5,
                                                                            Zel::vertex<double>{k * 1.0, 7.0}, 0));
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
        const std::string p = (std::filesystem::temp_directory_path() / "tamsora-dxfbench.dxf").string();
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
        Zel::cad::dxf::drawing_reader().read_drawing(DxfFile(), *root, {}, false, [](int) { return true; }, false);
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
    const std::string path = (std::filesystem::temp_directory_path() / "tamsora-dxfbench-plain.dat").string();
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
    const std::string path = (std::filesystem::temp_directory_path() / "tamsora-dxfbench-out.dxf").string();
    Model();
    for (auto _ : state)
        Zel::cad::dxf::write_drawing(path, Model(), Zel::cad::dxf::dwg_write_options(), 7, true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_DxfWriteDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
