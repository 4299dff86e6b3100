// The properties pane and the template report on a synthetic template with
// 2,000 systems and as many variable nodes: the row model of a selection, the
// painted pane, and the whole report as a PDF file (pages grow with systems).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>

#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "database/items/ItemData.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "views/core/PropertySheet.h"
#include "views/core/TemplateReport.h"
#include "views/qt/PropertiesPane.h"
#include "views/qt/ReportPrinter.h"

namespace {

int Add(CTamsoraDoc& doc, std::int32_t itemType, std::int32_t blockType, const std::vector<std::uint8_t>& data)
{
    CItemData item(itemType);
    item.AddBlock(blockType, data.data(), static_cast<std::int32_t>(data.size()));
    sItemData record;
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

// A new default template with `systems` systems and as many variable nodes; returns a node's index.
int Populate(CTamsoraDoc& doc, int systems)
{
    doc.state.buildDefaults = 1;
    doc.OnNewDocument();
    int node = -1;
    for (int i = 0; i < systems; ++i) {
        sItemData sys;
        sys.type = typeSystem;
        sys.sys.StampHeader();
        sys.sys.SetSystemId(1000 + i);
        sys.sys.SetSystemType(1 + i % 40);
        sys.sys.SetName(("System " + std::to_string(i)).c_str());
        doc.items.push_back(sys);
        std::vector<std::uint8_t> n(static_cast<std::size_t>(GetHeaderRecordSize(201)), 0);
        const std::int32_t id = 5000 + i;
        std::memcpy(n.data() + 4, &id, 4);
        std::memcpy(n.data() + 8, "Node", 4);
        node = Add(doc, typeVariableNode, 201, n);
    }
    return node;
}

QApplication& App()
{
    static int argc = 1;
    static char name[] = "ViewsBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void SelectionToRows(benchmark::State& state)
{
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    CTamsoraDoc doc;
    const int node = Populate(doc, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Zel::Views::BuildPropertySheet(doc, node));
}
BENCHMARK(SelectionToRows)->Arg(2000)->Unit(benchmark::kMillisecond);

// A system near the end of the item list: its driver, observations and node look-ups scan the whole template.
void SystemSelectionToRows(benchmark::State& state)
{
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    CTamsoraDoc doc;
    const int node = Populate(doc, static_cast<int>(state.range(0)));
    const int system = node - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(Zel::Views::BuildPropertySheet(doc, system));
}
BENCHMARK(SystemSelectionToRows)->Arg(2000)->Unit(benchmark::kMillisecond);

void SelectionToPaintedPane(benchmark::State& state)
{
    App();
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    CTamsoraDoc doc;
    const int node = Populate(doc, static_cast<int>(state.range(0)));
    Zel::Views::PropertiesPane pane(doc);
    pane.resize(500, 700);
    for (auto _ : state) {
        pane.OnUpdate(hintSelectionChanged, node);
        benchmark::DoNotOptimize(pane.grab());
    }
}
BENCHMARK(SelectionToPaintedPane)->Arg(2000)->Unit(benchmark::kMillisecond);

void ReportToPdf(benchmark::State& state)
{
    App();
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    CTamsoraDoc doc;
    Populate(doc, static_cast<int>(state.range(0)));
    const auto pdf =
        std::filesystem::temp_directory_path() / ("tamsora-viewsbench-" + std::to_string(::getpid()) + ".pdf");
    std::size_t pages = 0;
    for (auto _ : state) {
        std::string error;
        if (!Zel::Views::PrintTemplateTo(doc, pdf.string(), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        Zel::Views::ReportMetrics m;
        m.pageWidth = 4958;
        m.pageHeight = 7016;
        m.lineHeight = 96;
        m.avgCharWidth = 40;
        m.textWidth = [](const std::string& t, bool) { return static_cast<int>(t.size()) * 40; };
        state.PauseTiming();
        pages = Zel::Views::BuildTemplateReport(doc, m).pages.size();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(pages);
    std::filesystem::remove(pdf);
}
BENCHMARK(ReportToPdf)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
