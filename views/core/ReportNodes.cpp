// The node, tide-station, sound-velocity and observation sections.
#include "views/core/ReportSections.h"

namespace Zel::Views::report {

// Lays out the report's sections for fixed and variable nodes, tide stations, velocity profiles,
// the offset convention and observations. A section method walks the document's blocks or items,
// reads a block into a typed record, and sends either a finished table to PrintTable or single
// lines to the writer w. The methods ending in Printer lay out one record at a given column and
// leave the closing EndBlock to their caller. The node, tide station and observation sections pass
// true to EndBlock for their first entry alone.
void Sections::FixedNodePrinter(const sP2Block* n, int column, bool withEcef)
{
    PrintTable(FixedNodeTable(doc, *n, withEcef), column);
}

void Sections::DmsLineAt(const std::string& label, const DmsRecord& angle, int column)
{
    std::string text = FormatDmsRecord(ShownDms(angle), 5, false), tail;
    SplitLastWord(text, tail);
    w.PrintLabelValueUnit(label, text, tail, column);
}

void Sections::VariableNodePrinter(const sP2Block* b, const std::string& suffix, int column, bool withObject)
{
    PrintTable(VariableNodeTable(doc, ReadRecord<Codecs::VariableNode>(*b), suffix, withObject), column);
}

void Sections::TideStationPrinter(const Tides::TideStationRecordKeeper& keeper, int column, bool withConstants)
{
    const auto station = FindTideStationEntry(keeper.GetKind(), keeper.GetStationNumber(), tides);
    PrintTable(TideStationTable(doc, keeper, station, withConstants), column);
}

void Sections::AttNodes()
{
    int index = 0;
    // All simplified stations come before all full harmonics ones, whatever their order in the
    // document. The index runs on across both kinds, so one station in the whole section counts as
    // the first.
    for (const std::int32_t type : {Tides::kSimplifiedAttBlock, Tides::kFullHarmonicsBlock}) {
        const std::size_t size = static_cast<std::size_t>(
            type == Tides::kSimplifiedAttBlock ? Tides::kSimplifiedAttRecordSize : Tides::kFullHarmonicsRecordSize);
        Each(type, [&](const sP2Block& b, int) {
            // A short record is read as zero-filled to its full size.
            std::vector<std::uint8_t> record = PaddedBytes(b, size);
            const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperForKind(type, record);
            // A record that yields no keeper is passed over before index moves, so the next
            // station printed can still be the first.
            if (!keeper)
                return;
            TideStationPrinter(*keeper, 1, true);
            w.EndBlock(index++ == 0);
        });
    }
}

void Sections::VelocityProfiles()
{
    int index = 0;
    for (const sItemData& item : doc.items) {
        if (item.type != Svp::kProfileItemType)
            continue;
        // A profile without header data is left out entirely, its pairs included, and does not
        // count towards index.
        const sP2Block* h = subblockfields::Block(item, Svp::kProfileHeaderBlock);
        if (!h || !h->data)
            continue;
        std::string name;
        int image = 0;
        doc.GetItemText(item, &name, &image);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(name)), 1);
        CItemData copy(item);
        // The pairs are read before the header table is printed because that table shows their
        // number.
        const std::vector<Svp::ProfilePair> pairs = Svp::CVelocityProfileItemModel(copy).Pairs();
        PrintTable(VelocityProfileTable(doc, ReadRecord<Codecs::VelocityProfileHeader>(*h), pairs.size()), 5);
        const std::string L = LengthUnit(), V = LengthUnit() + "/s";
        // The header ends its own block here. The column titles and first pair then share a block,
        // and each later pair closes one of its own.
        w.EndBlock(index++ == 0);
        if (!pairs.empty()) {
            w.PrintTableRow({"", "Entry", "Depth", "Velocity"}, 3, 2);
            w.PrintTableRow({"", "", "[" + L + "]", "[" + V + "]"}, 3, 2);
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                w.PrintTableRow({"", std::to_string(i + 1), Len(pairs[i].depth), Spd(pairs[i].velocity)}, 3, 2);
                w.EndBlock(false);
            }
        }
        w.DrawRule();
        w.EndBlock(false);
    }
    // Reached with 0 when no profile had a usable header, not just when the document holds no
    // profile items.
    if (index == 0)
        Closing(false, 0);
}

void Sections::OffsetConvention(int mode)
{
    const int n = Each(recSummary, [&](const sP2Block& block, int) {
        const auto b = ReadRecord<Codecs::SummaryRecord>(block);
        if (mode == 1) {
            static const char* kCounts[] = {"Number of survey vessels or objects", "Number of relay vessels or buoys",
                                            "Number of external network nodes", "Number of datums/ellipsoids defined"};
            // The objects and datums as the next save stores them in the record (objects of ids
            // below 300: gun arrays and towed buoys are not survey vessels), so that an unsaved
            // template's report is not a save behind.
            const CTamsoraDoc::OffsetConventionCounts current = doc.CountObjectsAndDatums();
            // The order must match kCounts: the first and last counts are taken from the live
            // document, the two in the middle from the stored record.
            const std::int32_t counts[] = {current.objects, b.relayCount, b.networkNodeCount, current.datums};
            for (int word = 0; word < 4; ++word)
                w.PrintLabelValue(kCounts[word], Count(counts[word]), 5);
        } else {
            w.PrintLabelValue("Offset mode", b.offsetConvention == 0 ? "Polar" : "Rectangular", 5);
            w.PrintLabelValue("Offset distances units", doc.units.GetUnitName(), 5);
            w.PrintLabelValue("Offset angles units", b.angleUnit == 0 ? "Degrees" : "Grads", 5);
        }
        w.DrawRule();
        w.EndBlock(true);
    });
    Closing(false, n);
}

void Sections::FixedNodes()
{
    Each(recFixedNode, [&](const sP2Block& b, int index) {
        FixedNodePrinter(&b, 1, true);
        w.EndBlock(index == 0);
    });
}

void Sections::VariableNodes()
{
    Each(recVariableNode, [&](const sP2Block& b, int index) {
        VariableNodePrinter(&b, {}, 1, true);
        w.EndBlock(index == 0);
    });
}

void Sections::Observations()
{
    Each(recObservation, [&](const sP2Block& b, int index) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        const sP2Block* qb = FindByKeys(recObservationParameters, o.id, -1, -1);
        const auto q = ReadRecordOr<Codecs::ObservationParametersRecord>(qb);
        // The table gets a null pointer when the parameters record is missing, so that it can tell
        // absence from a record full of defaults.
        PrintTable(ObservationHeaderTable(doc, o, qb ? &q : nullptr), 5);
        if (qb) {
            const auto code = o.unit;
            PrintTable(ObservationCorrectionTable(doc, q, code), 5);
        }
        w.DrawRule();
        w.EndBlock(index == 0);
    });
}

}  // namespace Zel::Views::report
