#pragma once
// Scripted stand-ins for the geodesy launcher tests: geodetic editors that
// end as told and hand back prepared records, geodesy services that record
// each chart datum set-up, and a geodesy library that writes a stamped text.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/GeodeticEditors.h"
#include "document/TamsoraDoc.h"
#include "database/records/GeodesyServices.h"
#include "foundation/text/Log.h"
#include "foundation/text/ZelTime.h"

namespace geotest {

using Zel::Doc::GeodeticEditorEnd;

// An owning item of `itemType` with one sub-block per (type, data).
inline std::unique_ptr<CItemData>
MakeItem(std::int32_t itemType, const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>>& blocks)
{
    auto item = std::make_unique<CItemData>(itemType);
    for (const auto& [type, data] : blocks)
        item->AddBlock(type, data.data(), static_cast<std::int32_t>(data.size()));
    return item;
}

// Appends such an item to the document; returns its index.
inline int AppendItem(CTamsoraDoc& doc, std::int32_t itemType,
                      const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>>& blocks)
{
    auto item = MakeItem(itemType, blocks);
    sItemData record;
    item->DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

// A record of `size` bytes whose word i is base + i, except the words given.
inline std::vector<std::uint8_t> Pattern(std::size_t size, std::int32_t base,
                                         const std::vector<std::pair<int, std::int32_t>>& words = {})
{
    std::vector<std::uint8_t> r(size, 0);
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::int32_t w = base + static_cast<std::int32_t>(i / 4);
        std::memcpy(r.data() + i, &w, 4);
    }
    for (const auto& [word, value] : words)
        std::memcpy(r.data() + 4 * word, &value, 4);
    return r;
}

inline std::int32_t WordOf(const std::uint8_t* data, int word)
{
    std::int32_t v;
    std::memcpy(&v, data + 4 * word, 4);
    return v;
}

// A unit record 153: name and factor to metres.
inline std::vector<std::uint8_t> UnitRecordBytes(const char* name, double factor)
{
    std::vector<std::uint8_t> r(48, 0);
    std::memcpy(r.data(), name, std::strlen(name));
    std::memcpy(r.data() + 40, &factor, 8);
    return r;
}

class ScriptedGeodeticEditors : public Zel::Doc::IGeodeticEditors {
public:
    GeodeticEditorEnd end = GeodeticEditorEnd::Finish;
    std::function<void(Zel::Doc::GeodeticWizardResult&)> fillGeodetic;
    std::function<std::unique_ptr<CItemData>()> makeHeightDatum;
    int geodeticRuns = 0;
    std::vector<std::int32_t> heightPages;

    GeodeticEditorEnd RunGeodeticWizard(const EditorContext&, Zel::Doc::GeodeticWizardResult& result) override
    {
        ++geodeticRuns;
        if (fillGeodetic)
            fillGeodetic(result);
        return end;
    }
    GeodeticEditorEnd RunHeightWizard(const EditorContext&, std::int32_t page,
                                      std::unique_ptr<CItemData>& heightDatum) override
    {
        heightPages.push_back(page);
        if (makeHeightDatum)
            heightDatum = makeHeightDatum();
        return end;
    }
};

class RecordingGeodesy : public Zel::Doc::IGeodesyServices {
public:
    struct SetUp {
        std::vector<std::int32_t> recordIds;
        bool useAlternateDatum = false;
        bool messageBoxesDuring = false;
    };
    bool ready = true;
    int modelListResets = 0;
    std::vector<SetUp> setUps;

    bool SetUpDatumTransformation(const CHdrList& header, bool useAlternateDatum) override
    {
        SetUp s;
        for (const auto& e : header.Entries())
            s.recordIds.push_back(e->recordId);
        s.useAlternateDatum = useAlternateDatum;
        s.messageBoxesDuring = ZLog::MessageBoxesEnabled();
        setUps.push_back(s);
        return ready;
    }
    void ResetModelLists() override { ++modelListResets; }
};

// Writes "<label> <time> <record ids>" for a set-up read from records.
class StampingGeodesyLibrary : public IGeodesyLibrary {
public:
    bool IsActive() const override { return active; }
    void Initialize() override { active = true; }
    void Shutdown() override { active = false; }
    bool ReadWkt(const std::string&, GeodeticSetup&) override { return false; }
    bool InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup) override
    {
        setup = GeodeticSetup{};
        setup.records = records;
        return true;
    }
    std::string WriteWkt(const GeodeticSetup& setup, const std::string& label, const CZELTime& time) override
    {
        if (writesNothing)
            return {};
        std::string text = label + " " + time.ToIsoString();
        for (const auto& [id, images] : setup.records)
            text += " " + std::to_string(id) + "x" + std::to_string(images.size());
        return text;
    }
    bool FormatRecords(const GeodeticSetup&, GeodeticRecordMap&) override { return false; }

    bool active = false;
    bool writesNothing = false;  // a library that cannot describe the records
};

}  // namespace geotest
