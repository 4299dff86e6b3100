/*
 * Rebuilds the observation, node and object lists of a database from its header entries, and
 * brings the system list and the record 140 entries into line with them. Run drives one pass:
 * objects and nodes come first, because later steps look them up by id, then the observations are
 * appended group by group. Add builds a complete observation with defaults, and callers that need
 * more change the newest one through EditLast. Entries shorter than their record are skipped or
 * read as -1. The order of the steps matters, since numbers come from list positions and several
 * steps read what earlier ones added.
 */
#include "database/file/DerivedDefinitions.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "foundation/charset/Charset.h"
#include "database/lists/LegacyTextField.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "foundation/text/StringFunctions.h"

namespace codecs = Zel::Codecs;

namespace {

// Meant for a single Run per instance: m_parameters and m_corrections are filled during the pass
// and not cleared, so a second Run would still find the first one's values in them.
class Deriver {
public:
    Deriver(CHdrList& header, CSysDefList& systems, CObjDefList& objects, CObsDefList& observations,
            CNodeDefList& nodes, const Zel::SurveyUnits& units)
        : m_header(header),
          m_systems(systems),
          m_objects(objects),
          m_observations(observations),
          m_nodes(nodes),
          m_units(units)
    {
    }

    // Each observation's number is the list count plus one, so moving a step renumbers everything
    // behind it. Satellites and DifferentialSources number their nodes above the highest one
    // present and therefore follow Nodes. MarkLinkedNodes follows the last step that adds nodes.
    void Run()
    {
        m_observations.DeleteAll();
        m_nodes.DeleteAll();
        CollectObjects();
        Nodes();
        Satellites();
        HeaderObservations();
        Positions();
        DifferentialSources();
        HeightAiding();
        EchoSounders();
        Links();
        // Pairs of header record and observation type, handled in the order given here, which also
        // fixes their numbers.
        for (auto [id, type] : {std::pair{recMultibeam, 54},
                                {recMultiTransducer, 73},
                                {recP594, 53},
                                {recEventing, 75},
                                {recSideScanZ8900, 62},
                                {recRawDataZ9001, 63},
                                {recWaterColumn, 96},
                                {recSnippets, 98},
                                {recSubBottomOld, 112},
                                {recSubBottom, 112},
                                {recAdcp, 113},
                                {recPpsTimeTag, 110},
                                {recPpsPulse, 111}})
            OnePerEntry(id, type, "%s");
        // Only the first gun controller entry yields an observation, however many there are.
        if (const sHdrEntry* first = m_header.FirstEntry(recGunController))
            Add(first, 55, SystemName(first), -1, -1);
        // Three observations per motion sensor on the same node; their ids differ through the
        // type, as the ordinal stays 0.
        for (const sHdrEntry* e : m_header.EntriesOf(codecs::MotionSensorRecord::kId))
            for (auto [type, pattern] : {std::pair{46, "Pitch %s"}, {47, "Roll %s"}, {48, "Heave %s"}})
                Add(e, type, FormatString(pattern, SystemName(e).c_str()),
                    FieldOf(e, &codecs::MotionSensorRecord::nodeId), -1);
        PositionSystems();
        MarkLinkedNodes();
        ObjectSystems(stComputedAttitude,
                      {otVessel, otGunArray, otTowedObject, otSurveyVessel, otRovAuvTowhead, otDredgingTool,
                       otTowedFish, otLinkTool, otBenchmark},
                      {{57, "COG %s"},
                       {11, "Computed Heading %s"},
                       {46, "Computed Pitch %s"},
                       {47, "Computed Roll %s"},
                       {48, "Computed Heave %s"}});
        ObjectSystems(stComputedHeight, {otVessel, otTowedObject, otSurveyVessel},
                      {{59, "RTK Tide %s"}, {88, "AWL Draft %s"}});
        // Has to come after the heading, speed and distance observations exist, or record 140
        // would get -1 for them. The type 11 bearing copies of DerivedCopies are added later and
        // so cannot be picked here.
        ObservationReferences();
        for (auto [id, type] : {std::pair{recSideScan, 74}, {recDredge, 76}, {recRawData, 90}})
            OnePerEntry(id, type, "%s");
        // The size test stands before the Read in the condition, so a short entry is never
        // decoded.
        for (const sHdrEntry* e : m_header.EntriesOf(recControl))
            if (e->data.size() >= Zel::Codecs::DeviceControlRecord::kSize &&
                Zel::Codecs::DeviceControlRecord::Read(e->data).controlled == 1)
                Add(e, 89, SystemName(e), -1, -1);
        for (const sHdrEntry* e : m_header.EntriesOf(recArpa)) {
            const std::int32_t systemId = m_systems.GetSystemIdOfEntry(e);
            const sSysEntry* s = m_systems.FindById(systemId);
            // An entry without a known system counts as not AIS and gets type 79.
            Add(e, s && s->SystemType() == stAis ? 78 : 79, SystemName(e), -1, -1);
        }
        DerivedCopies();
    }

private:
    std::string SystemName(const sHdrEntry* e) const
    {
        // An entry whose system is not in the list gives an empty name rather than failing, so
        // callers can format it unchecked.
        const sSysEntry* s = m_systems.FindById(m_systems.GetSystemIdOfEntry(e));
        return s ? s->Name() : std::string();
    }
    // One field of the entry's record, or -1 for an entry shorter than the record.
    template <typename Codec>
    static std::int32_t FieldOf(const sHdrEntry* e, std::int32_t Codec::*member)
    {
        return e->data.size() >= Codec::kSize ? Codec::Read(e->data).*member : -1;
    }

    // Adds an observation; its id follows from its type, its node (a), its system (b)
    // and its ordinal (c).
    void Add(const sHdrEntry* e, std::int32_t type, const std::string& name, std::int32_t node, std::int32_t node2,
             std::int32_t ordinal = 0)
    {
        // With a null entry the system is -1, both in the record and in the computed id.
        // ObjectSystems and PositionSystems set systemId afterwards through EditLast; the id stays
        // as computed here, and node, type and ordinal tell their observations apart.
        ObsRecord o{};
        // Numbers count from 1 and are taken before the record is appended: with 4 observations
        // present the new one is number 5.
        const std::int32_t number = static_cast<std::int32_t>(m_observations.GetCount()) + 1;
        std::int32_t systemId = e ? m_systems.GetSystemIdOfEntry(e) : -1;
        std::int32_t b = systemId;
        const std::int32_t id = ComputeObservationId(type, node, b, ordinal);
        EditFields(o, [&](ObsDefFields& f) {
            f.number = number;
            f.id = id;
            f.systemId = systemId;
            // The name is cut to 60 bytes before it is converted to the legacy text.
            f.name = ToLegacyText(name.substr(0, 60), ObsDefFields::kNameCapacity);
            f.node = node;
            f.node2 = node2;
            f.type = type;
            // Default unit kind for the type; TakeParameters, and EchoSounders for magnetometers,
            // replace it.
            f.unitKind = GetObservationUnitKind(type);
        });
        m_observations.Add(o);
    }

    // Needs at least one observation in the list, so call it only after Add. The reference means
    // the newest observation, and the next Add makes another one the last.
    ObsRecord& Last() { return m_observations[m_observations.GetCount() - 1]; }
    template <class Change>
    void EditLast(Change change)
    {
        EditFields(Last(), change);
    }

    void OnePerEntry(HeaderRecordId id, std::int32_t type, const char* pattern)
    {
        for (const sHdrEntry* e : m_header.EntriesOf(id)) {
            // These observations belong to a system as a whole, so both nodes are -1.
            Add(e, type, FormatString(pattern, SystemName(e).c_str()), -1, -1);
            // Only the multi-transducer record carries a transducer count. It is looked up by the
            // system id stored in the record itself, not by the id of the entry's system in the
            // list.
            if (id == codecs::MultiTransducerRecord::kId)
                EditLast([&](ObsDefFields& f) {
                    f.transducerCount = CountTransducers(FieldOf(e, &codecs::MultiTransducerRecord::systemId));
                });
        }
    }

    // Record 171 lists the transducers of a multi-transducer system.
    int CountTransducers(std::int32_t systemKey) const
    {
        using codecs::TransducerNodeRecord;
        int count = 0;
        for (const sHdrEntry* t : m_header.EntriesOf(TransducerNodeRecord::kId))
            count += FieldOf(t, &TransducerNodeRecord::systemId) == systemKey;
        return count;
    }

    // Replaces the object list by the header's object records. It runs before everything that asks
    // for object types or reference nodes.
    void CollectObjects()
    {
        std::vector<std::vector<std::uint8_t>> objects;
        m_header.CollectObjectRecords(objects);
        m_objects.DeleteAll();
        for (const auto& o : objects) {
            ObjRecord r{};
            // Copies what fits: a longer record is cut at the size of ObjRecord, and a shorter one
            // leaves the rest at its initial value.
            std::memcpy(r.bytes.data(), o.data(), std::min(o.size(), r.bytes.size()));
            m_objects.Add(r);
        }
    }

    void AddNode(std::int32_t number, std::int32_t kind, std::int32_t objectId, const std::string& name)
    {
        NodeRecord n{};
        EditFields(n, [&](NodeDefFields& f) {
            f.number = number;
            f.type = kind;
            f.objectId = objectId;
            // Same 60-byte cut as for observation names.
            f.name = ToLegacyText(name.substr(0, 60), NodeDefFields::kNameCapacity);
        });
        m_nodes.Add(n);
    }

    void Nodes()
    {
        using codecs::VariableNode;
        using Zel::geo2::codecs::FixedNodeRecord;
        // Fixed nodes belong to no object, hence object id -1; variable nodes below carry the
        // object they are mounted on, which NodesOfObject and GetObjectId later rely on.
        for (const sHdrEntry* e : m_header.EntriesOf(recFixedNode)) {
            const std::int32_t id = FieldOf(e, &FixedNodeRecord::id);
            AddNode(id, 2, -1, FormatString("Node %d", id));
        }
        for (const sHdrEntry* e : m_header.EntriesOf(recVariableNode)) {
            const std::int32_t id = FieldOf(e, &VariableNode::nodeId);
            AddNode(id, ntVariable, FieldOf(e, &VariableNode::objectId), FormatString("Node %d", id));
        }
    }

    void Satellites()
    {
        // The satellite nodes are made when the header has a reference station or at least one
        // observation definition of type 20 to 23; otherwise the node list stays without them.
        bool gnss = m_header.CountEntries(recReferenceStation) > 0;
        for (const sHdrEntry* e : m_header.EntriesOf(recObservation)) {
            const std::int32_t t = FieldOf(e, &codecs::ObservationDefinitionRecord::type);
            gnss = gnss || (t >= 20 && t <= 23);
        }
        if (!gnss)
            return;
        // Starts above the highest node number so that satellites cannot collide with header
        // nodes: with nodes 1, 2 and 7 the satellites get 8 to 39, and with no nodes 1 to 32.
        std::int32_t next = 1;
        for (const auto& n : m_nodes)
            next = std::max(next, NodeNumberOf(*n) + 1);
        for (int prn = 1; prn <= 32; ++prn) {
            AddNode(next++, ntSatelliteVehicle, -1, FormatString("GNSS PRN %2d", prn));
            // AddNode has no argument for the satellite number, so it is set on the node just
            // appended.
            EditFields(m_nodes[m_nodes.GetCount() - 1], [prn](NodeDefFields& f) { f.satellite = prn; });
        }
    }

    // Types for which a record 65 entry gives exactly one observation. Types 20 to 23 are absent
    // because HeaderObservations expands them per satellite; a type in neither group produces
    // nothing.
    static bool IsSingleObservationType(std::int32_t t)
    {
        return (t >= 1 && t <= 13) || t == 49 || t == 51 || t == 52 || t == 56 || t == 59 || t == 60 || t == 61 ||
               t == 70 || t == 77 || (t >= 81 && t <= 88) || (t >= 91 && t <= 95) || t == 97 || (t >= 99 && t <= 109);
    }

    // Record 65 with the parameters of its record 68 and the instrument correction
    // of its record 70.
    void HeaderObservations()
    {
        using Zel::Codecs::InstrumentCorrectionRecord;
        using Zel::Codecs::MagneticVariationRecord;
        using Zel::Codecs::ObservationDefinitionRecord;
        using Zel::Codecs::ObservationParametersRecord;
        // The first magnetic variation entry applies to all type 10 observations; when it is
        // missing or too short the variation is 0 and changes nothing.
        const sHdrEntry* variation = m_header.FirstEntry(MagneticVariationRecord::kId);
        const float magnetic = variation && variation->data.size() >= MagneticVariationRecord::kSize
                                   ? MagneticVariationRecord::Read(variation->data).variation
                                   : 0.0f;
        // Both maps must be complete before the loop over record 65, because TakeParameters
        // searches them. emplace does not replace an existing key, so the first entry wins: of two
        // parameter records with id 12 the second is ignored.
        for (const sHdrEntry* p : m_header.EntriesOf(ObservationParametersRecord::kId))
            if (p->data.size() >= ObservationParametersRecord::kSize) {
                const auto parameters = ObservationParametersRecord::Read(p->data);
                m_parameters.emplace(parameters.id, parameters);
            }
        for (const sHdrEntry* c : m_header.EntriesOf(InstrumentCorrectionRecord::kId))
            if (c->data.size() >= InstrumentCorrectionRecord::kSize) {
                const auto correction = InstrumentCorrectionRecord::Read(c->data);
                m_corrections.emplace(std::pair{correction.systemId, correction.node}, correction.correction);
            }
        for (const sHdrEntry* e : m_header.EntriesOf(recObservation)) {
            if (e->data.size() < ObservationDefinitionRecord::kSize)
                continue;
            const ObservationDefinitionRecord d = ObservationDefinitionRecord::Read(e->data);
            const std::int32_t type = d.type;
            std::string name = AnsiToUtf8(d.name);
            // A definition without a name of its own takes the name of its system.
            if (name.empty())
                name = SystemName(e);
            if (IsSingleObservationType(type)) {
                Add(e, type, name, d.node, d.toNode);
                TakeParameters(Last(), d);
                // Must follow TakeParameters, which assigns constant1 and would wipe out the
                // variation. A fixed correction of 1.5 with a variation of 2.0 ends as 3.5.
                if (type == 10)
                    EditLast([magnetic](ObsDefFields& f) { f.constant1 += magnetic; });
            } else if (type >= 20 && type <= 23) {
                // One observation per satellite. The PRN is passed as the ordinal, which keeps the
                // 32 ids apart although type, node and system are the same.
                for (int prn = 1; prn <= 32; ++prn) {
                    Add(e, type, FormatString("%s PRN %2d", name.c_str(), prn), d.node, -1, prn);
                    TakeParameters(Last(), d);
                }
            }
        }
    }

    // Texts and unit of the record 65 entry, the parameters of its record 68 (the first
    // with the same id) and the instrument correction of the record 70 of its system
    // and node, added to the second calibration constant. The speed of record 68 is in
    // its length unit; its extra value is the squared term factor when its kind is 2.
    void TakeParameters(ObsRecord& o, const Zel::Codecs::ObservationDefinitionRecord& d)
    {
        EditFields(o, [&](ObsDefFields& f) {
            f.text1 = d.slot1;
            f.text2 = d.slot2;
            // The unit of the definition replaces the default from Add, even when no parameter
            // record is found.
            f.unitKind = d.unit;
            if (const auto found = m_parameters.find(d.id); found != m_parameters.end()) {
                const Zel::Codecs::ObservationParametersRecord& p = found->second;
                // A speed of 0 means none was given; the sound velocity then keeps its value from
                // the new record instead of becoming 0 by conversion. The other parameters below
                // are taken over even when they are 0.
                if (p.speed != 0.0)
                    f.soundVelocity2 = LengthToSurveyUnits(p.speed, p.speedUnit, m_units);
                if (p.extraKind == 2)
                    f.quadratic = p.extra;
                f.scale = p.scale;
                f.constant1 = p.fixedCorrection;
                f.constant2 = p.variableCorrection;
                f.aprioriSd = p.sd;
            }
            // Ends only this edit, and the fields set above are kept. Corrections are looked up
            // for real systems and nodes only, that is ids from 1 up.
            if (f.systemId < 1 || f.node < 1)
                return;
            // Added and not assigned, so it comes on top of the variable correction set above: 0.2
            // from record 68 and 0.05 from record 70 give 0.25. Without a record 68 it is added to
            // the initial constant2.
            if (const auto found = m_corrections.find({f.systemId, f.node}); found != m_corrections.end())
                f.constant2 += found->second;
        });
    }

    // Record 200: a node per differential source and one correction per satellite.
    void DifferentialSources()
    {
        for (const sHdrEntry* e : m_header.EntriesOf(recReferenceStation)) {
            const std::string name = SystemName(e);
            // Searched anew for each source, since the previous round added a node. A header with
            // a reference station already has its satellite nodes, so if the highest header node
            // is 7, these are 8 to 39 and the sources get 40, 41 and so on.
            std::int32_t next = 1;
            for (const auto& n : m_nodes)
                next = std::max(next, NodeNumberOf(*n) + 1);
            AddNode(next, 1, -1, name);
            for (int prn = 1; prn <= 32; ++prn) {
                Add(e, 33, FormatString("%s PRN %2d", name.c_str(), prn), next, -1, prn);
                // The satellite number also goes into the second text, padded to two places, so
                // PRN 5 becomes a blank and a 5.
                EditLast([prn](ObsDefFields& f) { f.text2 = FormatString("%2d", prn); });
            }
        }
    }

    // An unknown number gives an empty name, which leaves a gap in the observation name but does
    // not stop the derivation.
    std::string NodeName(std::int32_t number) const
    {
        const NodeRecord* n = m_nodes.FindById(number);
        return n ? ReadFields(*n).name : std::string();
    }

    // Record 78: height aiding of its node; squat and Froude for vessels with a squat model.
    void HeightAiding()
    {
        using Zel::Codecs::GnssHeightRecord;
        // One squat parameter entry anywhere in the header turns the squat model on for all
        // vessels.
        const bool squatModel = m_header.CountEntries(recSquatParameters) > 0;
        for (const sHdrEntry* e : m_header.EntriesOf(GnssHeightRecord::kId)) {
            const std::int32_t node = FieldOf(e, &GnssHeightRecord::nodeId);
            // Height aiding of a node that is not in the list is dropped.
            if (!m_nodes.FindById(node))
                continue;
            const std::string name = NodeName(node);
            Add(e, 40, FormatString("Height Node %s", name.c_str()), node, -1);
            // The type is found in two steps, from the node to its object and from the object to
            // its type.
            const std::int32_t objectType = m_objects.GetObjectType(m_nodes.GetObjectId(node));
            if (squatModel && IsVesselObjectType(objectType)) {
                Add(e, 71, FormatString("Squat Node %s", name.c_str()), node, -1);
                Add(e, 72, FormatString("Froude Node %s", name.c_str()), node, -1);
            }
        }
    }

    // Systems of `systemType` (their key at 68 the object id) follow the objects of the
    // given object types; each whose object has a reference node gets the observations.
    void ObjectSystems(std::int32_t systemType, std::initializer_list<std::int32_t> objectTypes,
                       std::initializer_list<std::pair<std::int32_t, const char*>> observations)
    {
        // Accepts null so that the result of FindById can be passed directly; a system whose
        // object is gone counts as not eligible.
        auto eligible = [&](const ObjRecord* o) {
            if (!o)
                return false;
            const std::int32_t t = ReadFields(*o).type;
            return std::find(objectTypes.begin(), objectTypes.end(), t) != objectTypes.end();
        };
        // Stale systems go first: those of this type whose object has vanished or changed to a
        // type outside the list. The loop below then creates only what is missing.
        m_systems.RemoveIf([&](const sSysEntry& s) {
            return s.SystemType() == systemType && !eligible(m_objects.FindById(s.SystemKey(0)));
        });
        for (const auto& object : m_objects) {
            if (!eligible(object.get()))
                continue;
            const ObjDefFields objectFields = ReadFields(*object);
            const std::int32_t objectId = objectFields.id;
            const std::string objectName = objectFields.name;
            // An existing system is reused with its id and name, so deriving again does not add a
            // second system for the same object.
            const sSysEntry* system = m_systems.FindFirst(
                [&](const sSysEntry& s) { return s.SystemType() == systemType && s.SystemKey(0) == objectId; });
            if (!system) {
                sSysEntry s;
                s.StampHeader();
                s.SetSystemType(systemType);
                // The new system needs an id of its own before it is added, because the
                // observations below refer to it.
                s.SetSystemId(m_systems.GetFreeSystemId());
                s.SetInt32(sSysEntry::OffSystemKeys, objectId);
                s.SetName(FormatString("%s %s", GetSystemTypeName(systemType).c_str(), AnsiToUtf8(objectName).c_str()));
                system = m_systems.Add(s);
            }
            const std::int32_t reference = objectFields.referenceNode;
            // The system stays in the list even without a usable reference node; only its
            // observations are left out.
            if (reference <= 0 || !m_nodes.FindById(reference))
                continue;
            int ordinal = 0;
            // Ordinals follow the order of the list given by Run: for computed attitude COG is 0,
            // heading 1, pitch 2, roll 3 and heave 4. Reordering that list changes the ids.
            for (auto [type, pattern] : observations) {
                Add(nullptr, type, FormatString(pattern, objectName.c_str()), reference, -1, ordinal++);
                EditLast([&](ObsDefFields& f) { f.systemId = system->SystemId(); });
            }
        }
    }

    // Record 219: depths; a magnetometer's entries are its magnetic field.
    void EchoSounders()
    {
        for (const sHdrEntry* e : m_header.EntriesOf(codecs::TransducerRecord::kId)) {
            const sSysEntry* s = m_systems.FindById(m_systems.GetSystemIdOfEntry(e));
            const bool magnetometer = s && s->SystemType() == stMagnetometer;
            // Magnetometers share type 50 with depths; only the name and the unit kind below set
            // them apart.
            Add(e, 50, FormatString(magnetometer ? "Magnetic Field %s [uT]" : "Depth %s", SystemName(e).c_str()),
                FieldOf(e, &codecs::TransducerRecord::nodeId), -1);
            if (magnetometer)
                EditLast([](ObsDefFields& f) { f.unitKind = ukOther; });
        }
    }

    // Records 260, or 128 when there is no 260: the three components from the target's
    // USBL number, taken as the first node, to its node; named LAYBACK when a record 195
    // with that node as its transducer node is of USBL kind 1, else USBL.
    void Links()
    {
        using codecs::UsblTargetOldRecord;
        using codecs::UsblTargetRecord;
        using codecs::UsblTransducerRecord;
        // One record 260 is enough for all records 128 to be ignored; the two kinds are not mixed.
        const bool current = m_header.CountEntries(UsblTargetRecord::kId) > 0;
        for (const sHdrEntry* e : m_header.EntriesOf(current ? UsblTargetRecord::kId : UsblTargetOldRecord::kId)) {
            const std::int32_t n1 =
                current ? FieldOf(e, &UsblTargetRecord::number) : FieldOf(e, &UsblTargetOldRecord::number);
            const std::int32_t n2 =
                current ? FieldOf(e, &UsblTargetRecord::node) : FieldOf(e, &UsblTargetOldRecord::node);
            bool layback = false;
            // Looks through all records 195, and a single match is enough. A target node without a
            // transducer record there is named USBL.
            for (const sHdrEntry* r : m_header.EntriesOf(UsblTransducerRecord::kId))
                if (FieldOf(r, &UsblTransducerRecord::transducerNode) == n2 &&
                    FieldOf(r, &UsblTransducerRecord::usblKind) == 1)
                    layback = true;
            const std::string a = NodeName(n1), b = NodeName(n2);
            int ordinal = 0;
            // For nodes named A and B this gives "USBL X A to B", then Y and Z, with ordinals 0 to
            // 2.
            for (auto [type, axis] : {std::pair{43, "X"}, {44, "Y"}, {45, "Z"}})
                Add(e, type, FormatString("%s %s %s to %s", layback ? "LAYBACK" : "USBL", axis, a.c_str(), b.c_str()),
                    n1, n2, ordinal++);
        }
    }

    // Record 230 links two nodes by their ids (the second taken modulo 10000): each
    // linked node gets the id under which the link names it as its link id, so that
    // the node link queries find it; unlinked nodes keep 0.
    void MarkLinkedNodes()
    {
        using codecs::NodeLinkRecord;
        for (const sHdrEntry* e : m_header.EntriesOf(NodeLinkRecord::kId)) {
            if (e->data.size() < NodeLinkRecord::kSize)
                continue;
            const NodeLinkRecord link = NodeLinkRecord::Read(e->data);
            // Both ends are handled alike, but only the second is reduced beforehand: 20012 as
            // node2 is looked up as 12.
            for (const std::int32_t id : {link.node1, ReduceRecordKey(link.node2)}) {
                // An exact match is preferred. Only then are reduced numbers compared, so id 12
                // can still find a node numbered 30012. That second search leaves out satellite
                // nodes, whose generated numbers might match by chance, and tests id again because
                // ids of 0 or less reach it too.
                NodeRecord* n = id > 0 ? m_nodes.FindById(id) : nullptr;
                if (!n)
                    n = m_nodes.FindFirst([id](const NodeRecord& r) {
                        const NodeDefFields f = ReadFields(r);
                        return id > 0 && f.type != ntSatelliteVehicle &&
                               ReduceRecordKey(f.number) == ReduceRecordKey(id);
                    });
                if (n)
                    EditFields(*n, [id](NodeDefFields& f) { f.linkId = id; });
            }
        }
    }

    // Every object has a position system (type 16, its key at 68 the object id), with
    // offset observations from its reference node to each of its other nodes.
    void PositionSystems()
    {
        // Drops the position systems of objects that no longer exist, before the missing ones are
        // added.
        m_systems.RemoveIf(
            [this](const sSysEntry& s) { return s.SystemType() == stOffset && !m_objects.FindById(s.SystemKey(0)); });
        for (const auto& object : m_objects) {
            const ObjDefFields objectFields = ReadFields(*object);
            const std::int32_t objectId = objectFields.id;
            const std::string objectName = objectFields.name;
            // Reuses the object's position system if there is one. A new one takes the object's
            // name as stored, without conversion or prefix.
            sSysEntry* system = m_systems.FindOffsetSystemByKey(objectId);
            if (!system) {
                sSysEntry s;
                s.StampHeader();
                s.SetSystemType(stOffset);
                s.SetSystemId(m_systems.GetFreeSystemId());
                s.SetInt32(sSysEntry::OffSystemKeys, objectId);
                s.SetRawName(objectName);
                system = m_systems.Add(s);
            }
            const std::int32_t reference = objectFields.referenceNode;
            for (const NodeRecord* node : m_nodes.NodesOfObject(objectId)) {
                const NodeDefFields nodeFields = ReadFields(*node);
                const std::int32_t number = nodeFields.number;
                // The reference node has no offset to itself. An object with nodes 1, 2 and 3 and
                // reference 1 thus gets six observations, three each for nodes 2 and 3.
                if (number == reference)
                    continue;
                const std::string nodeName = nodeFields.name;
                int ordinal = 0;
                for (auto [type, pattern] :
                     {std::pair{37, "X-offset %s to %s"}, {38, "Y-offset %s to %s"}, {39, "Z-offset %s to %s"}}) {
                    // The other node goes in as the first node and the reference as the second. As
                    // the id is computed from the first, the offsets of different nodes get
                    // different ids.
                    Add(nullptr, type, FormatString(pattern, objectName.c_str(), nodeName.c_str()), number, reference,
                        ordinal++);
                    EditLast([&](ObsDefFields& f) { f.systemId = system->SystemId(); });
                }
            }
        }
    }

    // Record 140: the three int32 after the system id name the heading, speed and
    // distance observations of a system of driver 100081; -1 otherwise.
    void ObservationReferences()
    {
        using codecs::ObservationLinksRecord;
        // This step writes to the header entries themselves, unlike the steps that only read them.
        for (sHdrEntry* e : m_header.EntriesOf(ObservationLinksRecord::kId)) {
            if (e->data.size() < ObservationLinksRecord::kSize)
                continue;
            auto links = ObservationLinksRecord::Read(e->data);
            const sSysEntry* system = m_systems.FindById(links.systemId);
            // Runs parallel to links.observations: heading, speed, distance. Both must keep the
            // same order and length.
            const std::int32_t types[] = {11, 49, 1};
            for (std::size_t i = 0; i < links.observations.size(); ++i) {
                // A missing system, another driver and a missing observation all end as null, so
                // any old reference is overwritten with -1 and none is left dangling.
                const ObsRecord* o = system && system->DriverId() == 100081
                                         ? m_observations.FindBySystem(links.systemId, types[i])
                                         : nullptr;
                links.observations[i] = o ? ReadFields(*o).id : -1;
            }
            links.WriteTo(e->data);
        }
    }

    // Depth or draft copies of type-91 observations and bearing copies of type-97 ones.
    void DerivedCopies()
    {
        // The count is taken before the loop, so the copies appended in it are not visited as
        // sources. With 10 observations and two sources the copies become numbers 11 and 12.
        const std::size_t count = m_observations.GetCount();
        for (std::size_t i = 0; i < count; ++i) {
            // Taken by value, so the source does not depend on the list's storage while copies are
            // added to it.
            const ObsRecord source = m_observations[i];
            const ObsDefFields sourceFields = ReadFields(source);
            const std::int32_t type = sourceFields.type;
            const std::int32_t node = sourceFields.node;
            const std::string& name = sourceFields.name;
            std::int32_t copyType = 0;
            std::string pattern;
            if (type == 91) {
                // The object carrying the node decides: types 11, 12 and 14 give a depth, 0 and 10
                // a draft, and other types no copy.
                const std::int32_t objectType = m_objects.GetObjectType(m_nodes.GetObjectId(node));
                if (objectType == 11 || objectType == 12 || objectType == 14)
                    copyType = 51, pattern = "Depth %s";
                else if (objectType == 0 || objectType == 10)
                    copyType = 88, pattern = "Draft %s";
            } else if (type == 97 && m_nodes.FindById(node) && m_nodes.FindById(sourceFields.node2)) {
                copyType = 11, pattern = "Bearing %s";
            }
            // Still 0 when no rule above applied.
            if (copyType == 0)
                continue;
            // Starts from the full source record, so nodes, system, texts and calibration values
            // carry over; only number, type, unit kind, id and name are changed.
            ObsRecord copy = source;
            std::int32_t b = sourceFields.systemId;
            EditFields(copy, [&](ObsDefFields& f) {
                f.number = static_cast<std::int32_t>(m_observations.GetCount()) + 1;
                f.type = copyType;
                f.unitKind = copyType == 11 ? GetObservationUnitKind(copyType) : ukSurveyUnit;
                f.id = ComputeObservationId(copyType, node, b, 0);
                // Cut after the prefix is added, so "Bearing " uses up 8 of the 60 bytes.
                f.name = FormatString(pattern.c_str(), name.c_str()).substr(0, 60);
            });
            m_observations.Add(copy);
        }
    }

    void Positions()
    {
        // Takes the newest kind of positioning record that is present and ignores the older ones.
        // If there is none at all, the oldest kind is chosen and the loop simply finds no entries.
        HeaderRecordId source = m_header.CountEntries(recPositioning)      ? recPositioning
                                : m_header.CountEntries(recPositioningOld) ? recPositioningOld
                                                                           : recPositioningOldest;
        for (const sHdrEntry* e : m_header.EntriesOf(source)) {
            const std::string name = SystemName(e);
            int ordinal = 0;
            for (auto [type, pattern] : {std::pair{30, "Latitude %s"}, {31, "Longitude %s"}, {32, "Height %s"}})
                Add(e, type, FormatString(pattern, name.c_str()), -1, -1, ordinal++);
        }
    }

    // References to the caller's lists, changed in place; they and the units must outlive the
    // Deriver.
    CHdrList& m_header;
    CSysDefList& m_systems;
    CObjDefList& m_objects;
    CObsDefList& m_observations;
    CNodeDefList& m_nodes;
    const Zel::SurveyUnits& m_units;
    // The first record 68 of each observation id, the first record 70 of each (system, node).
    std::map<std::int32_t, Zel::Codecs::ObservationParametersRecord> m_parameters;  // by observation id
    // A correction applies only where both system and node match, so two nodes of one system can
    // have different values.
    std::map<std::pair<std::int32_t, std::int32_t>, double> m_corrections;          // by system and node
};

}  // namespace

// Uses a temporary Deriver, so each call starts with empty lookup maps. Observations, nodes and
// objects held before are lost, while systems that still fit their object are kept with their ids.
void DeriveObservationsAndNodes(CHdrList& header, CSysDefList& systems, CObjDefList& objects, CObsDefList& observations,
                                CNodeDefList& nodes, const Zel::SurveyUnits& units)
{
    Deriver(header, systems, objects, observations, nodes, units).Run();
}
