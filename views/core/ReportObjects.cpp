// Magnetic variation, objects, gun arrays, satellite systems and the order of the sections.
#include "views/core/ReportSections.h"
#include "views/records/ObjectRows.h"

namespace Zel::Views::report {

// Prints the magnetic variation, the objects with their outlines, the gun arrays and the systems,
// and sets the order of the whole report. All writes each heading and then calls the method that
// fills it, so a heading and its contents are tied together by call order alone. Systems does the
// same within each system item, choosing the parts by type code. Record look-ups go through
// FindByKeys and object counts through Contents; both are built on first use and kept, so the
// items must stay unchanged while the report is written.
void Sections::MagneticVariation()
{
    const sP2Block* m = subblockfields::FirstOfType(doc.items, recMagneticVariation);
    if (!m) {
        Undefined();
        w.DrawRule();
        w.EndBlock(true);
        return;
    }
    const auto grid = ReadRecord<Codecs::MagneticVariationGrid>(*m);
    w.PrintLabelValue("Date of magnetic variation", Date(grid.date), 5);
    w.PrintLabelValue("Number of points in grid", std::to_string(grid.pointCount), 5);
    w.PrintLabelValue("Source of magnetic variation", Shown(grid.source), 5);
    w.DrawRule();
    const auto kind = grid.coordinateKind;
    const int points = Each(recMagneticVariationRates, [&](const sP2Block& b, int) {
        const auto p = ReadRecord<Codecs::MagneticVariationRecord>(b);
        w.PrintLabelValue("Point number", std::to_string(p.point), 5);
        if (kind == 1 || kind == 9) {
            w.PrintLabelValueUnit("Easting", Crd(p.easting), LengthUnit(), 5);
            w.PrintLabelValueUnit("Northing", Crd(p.northing), LengthUnit(), 5);
        } else {
            DmsLine("Latitude", p.latitude);
            DmsLine("Longitude", p.longitude);
        }
        w.PrintLabelValueUnit("Magnetic variation", Ang(p.variation), Symbol(3), 5);
        w.PrintLabelValueUnit("Secular change", Ang(p.secularChange), Symbol(17), 5);
    });
    if (points > 0)
        w.DrawRule();
    w.EndBlock(true);
}

// The ten characters cut off are the length of "Number of ", so a longer text without that prefix
// would lose its beginning. A text of ten characters or fewer is kept whole.
std::string Sections::CountLabel(const std::string& text)
{
    // "Number of streamers" -> "Streamers"
    std::string label = text.size() > 10 ? text.substr(10) : text;
    // The empty test protects label[0]. The cast to unsigned char is needed because std::toupper
    // is undefined for a negative char other than EOF.
    if (!label.empty())
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

// Pads to a width of three so that counts line up on the right: 7 becomes two blanks and "7",
// while 1234 is written in full and simply runs wider.
std::string Sections::Count(std::int32_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d", v);
    return buf;
}

// Gathers the head record and, where needed, the item's shape records into a temporary list, then
// lets that list assemble the points. The result stays empty when the list finds no outline, which
// ObjectPrinter takes as the sign to leave the table out.
std::vector<std::uint8_t> Sections::ObjectShapePoints(const sItemData& item, const sP2Block& head) const
{
    CHdrList list;
    const auto add = [&](const sP2Block& b) {
        // Short records are read as zero-filled to their full size.
        const auto bytes = PaddedBytes(b, static_cast<std::size_t>(std::max(GetHeaderRecordSize(b.type), 0)));
        list.AddEntry(b.type, static_cast<std::int32_t>(bytes.size()), bytes.data());
    };
    add(head);
    // Only a 267 head has its shape and blob blocks added; a 166 head goes into the list alone.
    if (head.type == 267 && item.blocks)
        for (const sP2Block& b : *item.blocks)
            if ((b.type == recShape || b.type == recBlobDirectory || b.type == recBlobPiece) && b.data)
                add(b);
    std::vector<std::uint8_t> points;
    list.ReadObjectShapePoints(ReadRecord<Codecs::OutlineHeader>(head).objectId, points);
    return points;
}

void Sections::OutlineTable(const std::vector<std::uint8_t>& points)
{
    w.PrintTableRow({"SHAPE", "Point", "X", "Y", "Z", "Pen", "Fill", "Style"}, 4, 2);
    static const char* kStyles[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
    using Codecs::OutlinePoint;
    // Integer division drops an incomplete point at the end, which keeps subspan within the
    // buffer: 60 bytes at 28 a point give 2 points, and the last 4 bytes are ignored.
    const std::size_t count = points.size() / OutlinePoint::kSize;
    for (std::size_t i = 0; i < count; ++i) {
        const auto p = OutlinePoint::Read(std::span(points).subspan(i * OutlinePoint::kSize, OutlinePoint::kSize));
        // Outline coordinates have three decimals whatever length precision is set in f.
        const auto number = [](double v) { return Formats::Fixed(v, 3); };
        // A nonzero first flag means the pen is lifted to this point. The range test on penStyle
        // keeps a stored value outside 0 to 4 from indexing past kStyles.
        w.PrintTableRow({"", std::to_string(i + 1), number(p.x), number(p.y), number(p.z), p.first != 0 ? "Up" : "Down",
                         p.filled != 0 ? "On" : "Off",
                         p.penStyle >= 0 && p.penStyle <= 4 ? kStyles[p.penStyle] : "Unknown"},
                        4, 2);
    }
}

namespace {

// An object's records: its own item's, else the first of the template keyed by its id.
ObjectBlockFinder RecordsOf(Sections& sections, const sItemData& item, std::int32_t objectId)
{
    // The finder holds references to sections and item, so it must not outlive either. Here it is
    // used up within the ObjectTable call that receives it.
    return [&sections, &item, objectId](std::int32_t blockType) {
        const auto t = static_cast<ItemBlockType>(blockType);
        const sP2Block* own = subblockfields::Block(item, t);
        return own ? own : sections.FindByKeys(t, objectId, -1, -1);
    };
}

}  // namespace

void Sections::ObjectPrinter(const sItemData& item, const sP2Block& b)
{
    const auto outline = ReadRecord<Codecs::OutlineHeader>(b);
    w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(outline.name))), 1);
    // Each row is a left and right pair on one printed line. The numbers are the record's word
    // numbers, which count turns into array positions.
    const std::pair<std::pair<const char*, int>, std::pair<const char*, int>> kCounts[] = {
        {{"Number of streamers", 11}, {"Number of gun arrays", 12}},
        {{"Number of buoys", 13}, {"Number of echosounders", 14}},
        {{"Number of satellite receivers", 17}, {"Number of USBL systems", 16}},
        {{"Number of network nodes", 18}, {"Number of P/R/H sensors", 15}},
    };
    // Counted from the items, as the next save will store them in words 11 to 18.
    const auto counted = Contents().find(outline.objectId2);
    // An object that is missing from the contents map prints eight zeros instead of failing.
    const std::array<std::int32_t, 8> current =
        counted == Contents().end() ? std::array<std::int32_t, 8>{} : counted->second;
    // Words 11 to 18 map to positions 0 to 7, so "Number of gun arrays" with word 12 reads
    // current[1]. A word outside that range would index beyond the array.
    const auto count = [&](int word) { return Count(current[static_cast<std::size_t>(word - 11)]); };
    for (const auto& [left, right] : kCounts) {
        w.PrintLabelValue(CountLabel(left.first), count(left.second), 3, false);
        w.PrintRightLabelValue(CountLabel(right.first), count(right.second));
    }
    w.DrawRule();
    const auto id = outline.objectId;
    const sP2Block* objectBlock = FindByKeys(recObjectParameters, id, -1, -1);
    const auto object = ReadRecordOr<Codecs::ObjectRecord>(objectBlock);
    // Without a parameters record the type becomes 0, which passes the test for types below 10, so
    // time corrections and texts that do exist are still printed.
    const auto type = objectBlock ? object.type : 0;
    // Vessels below type 10 and the survey vessel (10) print their time corrections, reference
    // point and navigation texts; a survey vessel written with its own type lost them.
    if (type < 10 || type == otSurveyVessel) {
        const std::string L = LengthUnit();
        if (const sP2Block* tb = FindByKeys(recObjectTimeCorrection, id, -1, -1)) {
            const auto t = ReadRecord<Codecs::ObjectTimeCorrection>(*tb);
            w.PrintLabelValueUnit("Correction to GMT (UTC)", Formats::Fixed(t.hoursToUtc, 3), "h", 5);
            w.PrintLabelValueUnit("Correction to master vessel's time", Formats::Fixed(t.secondsToMaster, 3), "s", 5);
        }
        // The height is printed only from a real record; otherwise the default value would look
        // like a measured one.
        if (objectBlock) {
            w.PrintLabelValueUnit("Height above draft reference", Len(object.heightAboveDraftReference), L, 5);
            const std::string reference = Shown(object.description);
            if (!reference.empty())
                w.PrintLabelValue("Description of reference point", reference, 5);
        }
        const auto optionalText = [&](ItemBlockType t, const char* label) {
            if (const sP2Block* x = FindByKeys(t, id, -1, -1)) {
                const std::string text = Shown(ReadRecord<Codecs::ObjectText>(*x).text);
                if (!text.empty())
                    w.PrintLabelValue(label, text, 5);
            }
        };
        optionalText(recSteeredPoint, "Description of steered point");
        optionalText(recNavigation, "Onboard navigation systems");
        // FindByKeys returns just the first match, while an object may have several quality
        // records. It therefore serves as a quick test, and Each then visits every record of the
        // type and keeps those of this object.
        if (FindByKeys(recNavigationQuality, id, -1, -1))
            Each(recNavigationQuality, [&](const sP2Block& qb, int) {
                const auto q = ReadRecord<Codecs::ObjectQualityTypes>(qb);
                if (q.objectId != id)
                    return;
                const std::string text = Shown(q.text);
                // A blank quality text is shown as "Undefined", unlike the optional texts above,
                // which are dropped when blank.
                w.PrintLabelValue("Quality indicator types", text.empty() ? "Undefined" : text, 5);
            });
    }
    // The squat model, standard deviations, bundle and head model, as the pane shows them.
    const RecordTable table = ObjectTable(doc, RecordsOf(*this, item, id), SquatTableEntries(item), LengthUnit());
    // A table whose reported rows are only rules is skipped, so no stray lines appear for an
    // object without such data.
    if (std::any_of(table.rows.begin(), table.rows.end(), [](const RecordRow& r) { return r.InReport() && !r.rule; })) {
        if (type < 10)
            w.DrawRule();
        PrintTable(table, 5);
    }
    const std::vector<std::uint8_t> points = ObjectShapePoints(item, b);
    if (!points.empty()) {
        w.DrawRule();
        OutlineTable(points);
    }
    w.DrawRule();
}

void Sections::Objects()
{
    int index = 0;
    // Two passes over the items put every object with an old header before those with the current
    // one. The index is shared with the bundles below, so only the first entry of the whole
    // section passes true to EndBlock.
    for (const ItemBlockType type : {ItemBlockType(recObjectOld), ItemBlockType(recObject)})
        for (const sItemData& item : doc.items) {
            if (!item.blocks)
                continue;
            for (const sP2Block& b : *item.blocks)
                if (b.type == type && b.data) {
                    ObjectPrinter(item, b);
                    w.EndBlock(index++ == 0);
                }
        }
    // Pipe bundles carry no outline header: their name and rows.
    for (const sItemData& item : doc.items) {
        const sP2Block* bundle = subblockfields::Block(item, recBundle);
        // Items with either kind of object header are left out here because the loop above handles
        // them, and ObjectPrinter already adds their bundle rows through ObjectTable. Without this
        // test such a bundle would appear twice.
        if (!bundle || subblockfields::Block(item, recObject) || subblockfields::Block(item, recObjectOld))
            continue;
        const auto record = ReadRecord<Codecs::BundleRecord>(*bundle);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(record.name))), 1);
        PrintTable(ObjectTable(doc, RecordsOf(*this, item, record.objectId), SquatTableEntries(item), LengthUnit()), 5);
        w.DrawRule();
        w.EndBlock(index++ == 0);
    }
}

void Sections::GunArrays()
{
    int index = 0;
    subblockfields::ForEachBlock(doc.items, recGunArray, [&](const sP2Block& g, int itemIndex) {
        const auto array = ReadRecord<Codecs::GunArray>(g);
        // The tow record is matched on both the towing object and the array id. An array without
        // one is left out of the report altogether and does not advance index.
        const sP2Block* towBlock = FindByKeys(recGunArrayGeometry, array.towingObjectId, array.arrayId, -1);
        if (!towBlock)
            return;
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(array.name))), 1);
        // Counted from the items, as the next save will store them in words 12 to 15.
        // The item's first gun array is counted; a further one of the same item shows none.
        const sItemData& item = doc.items[static_cast<std::size_t>(itemIndex)];
        std::array<std::int32_t, 4> counts{};
        // This compares addresses, not contents, so two identical gun array records in one item
        // are still told apart. It relies on ForEachBlock handing over the stored block itself and
        // not a copy.
        if (subblockfields::Block(item, recGunArray) == &g)
            counts = CTamsoraDoc::CountGunArrayContents(item, Contents());
        PrintTable(GunArrayTable(doc, g, counts, LengthUnit(), f.length), 5);
        w.DrawRule();
        w.EndBlock(index++ == 0);
    });
}

void Sections::SatelliteSystemPrinter(const sSysEntry& e)
{
    // "Undefined" appears only when the whole document has no such record. If there are records
    // but none carries this system's key, the section stays empty under its heading.
    if (!Any(geodetic::blockDatumKey)) {
        Undefined();
        w.DrawRule();
        return;
    }
    Each(geodetic::blockDatumKey, [&](const sP2Block& r, int) {
        const auto satellite = ReadRecord<geodetic::DatumKeyRecord>(r);
        if (satellite.key != e.SystemKey(0))
            return;
        // The system's record holds only a datum id; the name comes from the datum record. An id
        // that matches no datum prints "Undefined" while the other lines are still written.
        const sP2Block* datum = FindByKeys(recDatum, satellite.datumId, -1, -1);
        w.PrintLabelValue(
            "Position datum",
            datum ? doc.GetDatumText(ReadRecord<geodetic::DatumRecord>(*datum).id, recDatum, 1) : "Undefined", 3);
        const auto optional = [&](const char* label, const std::string& text) {
            if (!text.empty())
                w.PrintLabelValue(label, text, 3);
        };
        optional("Satellite system name", satellite.shortName);
        optional("Differential system name", satellite.differentialName);
        optional("Differential system operator", satellite.differentialOperator);
        optional("Software description", satellite.software);
        w.DrawRule();
    });
}

void Sections::SatelliteReceiverPrinter(const sSysEntry& e)
{
    const auto k0 = e.SystemKey(0), k1 = e.SystemKey(1), k2 = e.SystemKey(2);
    const sP2Block* A = FindByKeys(recPositioning, k0, k1, k2);
    // Each older layout is looked up only when the newer ones gave nothing, so a system stored in
    // several layouts is printed once, from the newest.
    const sP2Block* B = A ? nullptr : FindByKeys(recPositioningOld, k0, k1, k2);
    const sP2Block* E = A || B ? nullptr : FindByKeys(recPositioningOldest, k0, k1, k2);
    const sP2Block* r = A ? A : B ? B : E;
    if (!r) {
        Undefined();
        w.DrawRule();
        return;
    }
    PrintTable(PositionTable(doc, *r, e.SlotCount()), 3);
}

void Sections::ConnectedReferenceStations(const sSysEntry& e)
{
    if (!Any(recDgpsStation)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const std::string metre = Symbol(0);
    Each(recDgpsStation, [&](const sP2Block& b, int) {
        const auto s = ReadRecord<Codecs::DgpsStationRecord>(b);
        // The records of all satellite systems lie together in the document, so each one is
        // checked against this system's first key before anything is written.
        if (s.systemKey != e.SystemKey(0))
            return;
        w.DrawTextAt(Shown(s.name), 1);
        DmsLineAt("Latitude ", s.latitude, 3);
        DmsLineAt("Longitude", s.longitude, 3);
        w.PrintLabelValueUnit("Spheroidal height", Crd(s.height), metre, 3);
        w.PrintLabelValueUnit("Geoid-ellipsoid separation", Crd(s.separation), metre, 3);
        const std::string model = Shown(s.geoidModel);
        if (!model.empty())
            w.PrintLabelValue("Geoidal model", model, 3);
        w.DrawRule();
    });
}

void Sections::CorrectionSources(const sSysEntry& e)
{
    // Unlike the satellite sections, this one writes neither "Undefined" nor a rule when the
    // document has no reference stations.
    if (!Any(recReferenceStation))
        return;
    const auto slots = e.SlotCount();
    Each(recReferenceStation, [&](const sP2Block& b, int) {
        const auto r = ReadRecord<Codecs::ReferenceStationRecord>(b);
        if (r.systemId != e.SystemId())
            return;
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(r.name))), 1);
        SlotLines(slots, r.slot1, r.slot2);
    });
    // One rule closes the whole list, and it is drawn even when none of the stations belongs to
    // this system.
    w.DrawRule();
}

void Sections::ClosurePorts(const sSysEntry& e)
{
    Each(recClosure, [&](const sP2Block& b, int) {
        const auto c = ReadRecord<Codecs::ClosureRecord>(b);
        if (c.systemId != e.SystemId())
            return;
        bool any = false;
        // Ports are numbered from 1 in the report but stored from 0, so port 1 reads ports[0] and
        // the last port reads ports[kPorts - 1].
        for (std::size_t port = 1; port <= Codecs::ClosureRecord::kPorts; ++port)
            if (c.ports[port - 1] != 0) {
                w.PrintLabelValueUnit("Port " + std::to_string(port), "Used", "", 3);
                any = true;
            }
        // Ports with a zero flag are not listed one by one; "Unused" stands in only when every
        // port of the record is zero.
        if (!any)
            w.DrawTextAt("Unused", 1);
        w.DrawRule();
    });
}

void Sections::OpticalCorrections(const sSysEntry& e)
{
    const std::string metre = Symbol(0);
    const auto value = [](float v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%8.3f", static_cast<double>(v));
        return std::string(buf);
    };
    // The order matters twice: the first loop pairs these labels with the stored corrections by
    // position, and the reflector loop takes the last two by index. There must be at least as many
    // labels as corrections.
    static const char* kLines[] = {"H0:  dH  Minilir optical axis - Station node height",
                                   "H1:  dH  Fennel optical axis - Minilir optical axis",
                                   "C2:  dL  Fennel system / prism delay correction",
                                   "C3:  dL  Fennel vertical axis - Minilir vertical axis",
                                   "C4:  dL  Fennel prism - Minilir spot  (reflector unit)",
                                   "H5:  dH  Fennel prism - Minilir spot  (reflector unit)"};
    Each(Codecs::OpticalCorrectionsRecord::kId, [&](const sP2Block& c, int) {
        const auto optical = ReadRecord<Codecs::OpticalCorrectionsRecord>(c);
        if (optical.systemId != e.SystemId())
            return;
        for (std::size_t i = 0; i < optical.corrections.size(); ++i)
            w.PrintLabelValueUnit(kLines[i], value(optical.corrections[i]), metre, 7);
        w.DrawRule();
    });
    Each(Codecs::ReflectorCorrectionRecord::kId, [&](const sP2Block& c, int) {
        const auto reflector = ReadRecord<Codecs::ReflectorCorrectionRecord>(c);
        if (reflector.systemId != e.SystemId())
            return;
        const auto node = reflector.node;
        std::string name = "Undefined";
        // A node number is looked up among the fixed nodes first and then among the variable ones,
        // so a fixed node wins if both use the same number. With no match the name stays
        // "Undefined".
        if (const sP2Block* f = FindByKeys(recFixedNode, node, -1, -1))
            name = TrimRightBlanks(TrimLeftBlanks(ReadRecord<geodetic::FixedNodeRecord>(*f).name));
        else if (const sP2Block* v = FindByKeys(recVariableNode, node, -1, -1))
            name = TrimRightBlanks(TrimLeftBlanks(NodeName(*v)));
        // Length must come before height, because position 0 gets the C4 label (dL) and position 1
        // the H5 label (dH).
        const float corrections[] = {reflector.length, reflector.height};
        for (std::size_t i = 0; i < 2; ++i) {
            std::string label = kLines[4 + i];
            // Swaps the bracketed part of the label for the node's name: for a node called P1, the
            // C4 label ends in "(P1)" instead of "(reflector unit)".
            label = label.substr(0, label.find('(')) + "(" + name + ")";
            w.PrintLabelValueUnit(label, value(corrections[i]), metre, 7);
        }
        w.DrawRule();
    });
}

void Sections::Systems()
{
    // Tested once for the whole document. If even one system has a description, every system gets
    // a description line, and those without their own show "Undefined".
    const bool anyDescription = Any(Codecs::SystemDescriptionRecord::kId);
    for (const sItemData& item : doc.items) {
        if (item.type != typeSystem && item.type != typeObjectSystem)
            continue;
        const sSysEntry& e = item.sys;
        // Systems that are computed rather than interfaced are skipped before their heading, so
        // they leave no trace in the report.
        if (IsComputedSystemRecord(&e))
            continue;
        w.DrawHeading(1, GetSystemTypeName(e.SystemType()), 2);
        const std::string name = TrimRightBlanks(TrimLeftBlanks(e.Name()));
        if (!name.empty()) {
            w.DrawTextAt(name, 1);
            w.DrawRule();
        }
        if (anyDescription) {
            w.DrawTextAt("", 1);
            const sP2Block* d = FindByKeys(Codecs::SystemDescriptionRecord::kId, e.SystemId(), -1, -1);
            w.DrawTextAt(d ? Shown(ReadRecord<Codecs::SystemDescriptionRecord>(*d).description) : "Undefined", 1);
            w.DrawRule();
        }
        w.PrintHeading(3, "Interfacing", 0);
        Interfacing(e);
        // The type code selects the sections that follow. A type named in none of the branches
        // still gets its heading, name and interfacing part, so a new type prints without its
        // parameters until a branch is added.
        if (e.SystemType() == 1 || e.SystemType() == 35) {
            w.PrintHeading(3, "System Parameters", 0);
            SingleBeamPrinter(e);
        } else if (e.SystemType() == 2) {
            w.PrintHeading(3, "System Parameters", 0);
            UsblPrinter(e);
            w.PrintHeading(3, "Connected Targets", 0);
            UsblTargets(e);
        } else if (e.SystemType() == 3) {
            w.PrintHeading(3, "System Parameters", 0);
            MotionSensorPrinter(e);
        } else if (const int t = e.SystemType(); t == 5 || t == 10 || t == 11 || t == 12 || t == 22 || t == 23 ||
                                                 t == 24 || t == 30 || t == 31 || t == 36 || t == 37 || t == 38 ||
                                                 t == 39 || t == 40 || t == 42) {
            // Types 11 and 12 print their satellite parts ahead of the observations and nodes
            // shared by the whole group; only type 11 goes on to list reference stations.
            if (t == 11 || t == 12) {
                w.PrintHeading(3, "Satellite System", 2);
                SatelliteSystemPrinter(e);
                w.PrintHeading(3, "Satellite Receiver", 2);
                SatelliteReceiverPrinter(e);
            }
            if (t == 11) {
                w.PrintHeading(3, "Connected Reference Stations", 0);
                ConnectedReferenceStations(e);
            }
            w.PrintHeading(3, "Connected Observations", 0);
            ConnectedObservations(e);
            w.PrintHeading(3, "Connected Nodes", 0);
            ConnectedNodes(e);
            // This test on the driver sits inside the group's branch, so the corrections can
            // appear only for the system types listed above.
            if (e.DriverId() == 100081) {
                w.PrintHeading(3, "Corrections", 0);
                OpticalCorrections(e);
            }
        } else if (e.SystemType() == 13) {
            w.PrintHeading(3, "Connected Differential Correction Sources", 0);
            CorrectionSources(e);
        } else if (e.SystemType() == 17) {
            w.PrintHeading(3, "Closure Parameters", 0);
            ClosurePorts(e);
        } else if (e.SystemType() == 29) {
            w.PrintHeading(3, "System Parameters", 0);
            DredgingPrinter(e);
        } else if (e.SystemType() == 33) {
            // No heading is written here, unlike in the neighbouring branches.
            ArpaPrinter(e);
        } else if (const int type = e.SystemType();
                   type == 20 || type == 26 || type == 27 || type == 44 || type == 45) {
            // The five types share one heading. The last else stands for type 45 alone, so a type
            // added to the outer condition also needs its own test here, or it would be printed as
            // a current profiler.
            w.PrintHeading(3, "System Parameters", 0);
            if (type == 20)
                MultibeamPrinter(e);
            else if (type == 26)
                MultiTransducerPrinter(e);
            else if (type == 27)
                SidescanPrinter(e);
            else if (type == 44)
                SubBottomPrinter(e);
            else
                CurrentProfilerPrinter(e);
        }
        w.EndBlock(true);
    }
}

// The first argument of PrintHeading is the nesting level: 0 opens a chapter such as "Survey", 1 a
// section in it and 2 a subsection. Moving a call without its heading would put the contents under
// the wrong title.
void Sections::All()
{
    w.PrintHeading(0, "Survey", 1);
    w.PrintHeading(1, "General", 1);
    General();
    UtcToGps();
    SurveyUnit();
    w.PrintHeading(1, "Geodetic", 1);
    w.PrintHeading(2, "Magnetic Variation", 3);
    MagneticVariation();
    w.PrintHeading(2, "Datum", 1);
    Datums();
    w.PrintHeading(2, "Datum Shift", 1);
    DatumShifts();
    w.PrintHeading(2, "Chart Datum / Vertical Datum", 2);
    VerticalDatum();
    w.PrintHeading(2, "Projection", 2);
    Projections();
    w.PrintHeading(2, "Local Construction Grid", 2);
    ConstructionGrid();
    w.PrintHeading(1, "Offset Convention", 0);
    // The same summary record is printed twice: mode 2 gives the offset settings here, and mode 1
    // gives the counts under "General Summary" further down.
    OffsetConvention(2);
    w.PrintHeading(1, "Velocity Profile", 1);
    VelocityProfiles();
    w.PrintHeading(0, "Object", 1);
    w.PrintHeading(1, "General Summary", 3);
    OffsetConvention(1);
    w.PrintHeading(1, "Vessel", 1);
    Objects();
    w.PrintHeading(1, "Gun Array", 1);
    GunArrays();
    w.EndBlock(true);
    w.PrintHeading(0, "Network", 1);
    w.PrintHeading(1, "Fixed Node", 1);
    FixedNodes();
    w.PrintHeading(1, "Variable Node", 1);
    VariableNodes();
    w.PrintHeading(1, "Observation", 1);
    Observations();
    w.PrintHeading(1, "Reference Station", 1);
    ReferenceStations();
    w.PrintHeading(1, "ATT Node", 1);
    AttNodes();
    w.EndBlock(true);
    w.PrintHeading(0, "System", 1);
    // The chapter title is closed as a block of its own before Systems starts, since each system
    // then writes its own heading and ends its own block.
    w.EndBlock(true);
    Systems();
}

}  // namespace Zel::Views::report
