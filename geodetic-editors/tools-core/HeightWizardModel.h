#pragma once
// The height wizard: the vertical-datum and water-level references of the
// template's height settings (block 228) and its DTM mode, edited on copies.
// The pages reload from the copy on activation and store into it when left;
// the copy goes back to the template only on Finish.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/tools-core/HeightModelChoices.h"

namespace Zel::GeodeticTools {

// Fills a height reference (the model of the classic set-up): ids and files,
// the file datums of the models, the offset and the accuracy; the accuracy
// when 0 or less is the combined standard deviation of the two models (metres).
// A geoid id of 0 or less leaves the level model 1000 and no offset.
struct HeightModelFacts {
    virtual ~HeightModelFacts() = default;
    virtual std::int32_t FileDatum(std::int32_t /*modelId*/) const { return 0; }
    virtual double StDev(std::int32_t /*modelId*/) const { return 0.0; }
    virtual std::string OwnFile(std::int32_t /*modelId*/) const { return {}; }
};
Zel::geo2::codecs::HeightReferenceRecord FillHeightReference(const HeightModelFacts& facts, std::int32_t datumId,
                                                             std::int32_t geoidId, const std::string& geoidFile,
                                                             std::int32_t levelId, const std::string& levelFile,
                                                             double offset, double accuracy);

class HeightWizardModel {
public:
    enum Page : int { kVerticalDatumPage = 418, kWaterLevelPage = 417, kDtmPage = 419 };
    static constexpr std::int32_t kSelectAll = 0;

    // `datums`: the template's datum records (13) in order; `heightSettings`:
    // its first height settings (228), none when it has no height item;
    // `pageSelection`: 0 all pages, 13 vertical datum, 14 water level, 15 DTM.
    HeightWizardModel(std::vector<Zel::geo2::codecs::Image> datums,
                      std::optional<Zel::geo2::codecs::Image> heightSettings, const IHeightModelCatalogue& catalogue,
                      const HeightModelFacts& facts, std::int32_t pageSelection);

    const std::vector<int>& Pages() const { return m_pages; }
    // Back, Next, Finish by the page's place in the list.
    struct Buttons {
        bool back = false, next = false, finish = false;
        bool operator==(const Buttons&) const = default;
    };
    Buttons ButtonsOf(int page) const;

    bool HasWgs84OrItrfDatum(int n);
    bool HasContinentalDatum(int n);
    // Replaces the settings by a copy of `source`, or a new record.
    void ResetHeightSettings(const Zel::geo2::codecs::HeightSettings* source = nullptr);
    bool HasHeightSettings() const { return m_settings.has_value(); }
    // The item's settings image (1192 bytes), made when missing.
    Zel::geo2::codecs::Image Result() const;
    const std::optional<Zel::geo2::codecs::HeightSettings>& Settings() const { return m_settings; }

    // ---- DTM page ----
    struct DtmState {
        bool relative = false, perBeam = false, perBeamEnabled = true;
    };
    DtmState ActivateDtm() const;
    static bool PerBeamEnabled(bool relative) { return !relative; }
    // Relative: 1; else per beam: 2; else 0.
    void StoreDtm(bool relative, bool perBeam);

    // ---- Reference pages ----
    struct ReferenceView {
        HeightModelList geoid, level;
        bool levelEnabled = true, offsetEnabled = true, geoidEnabled = true;
        bool geoidBrowse = false, levelBrowse = false;  // "Browse..." shown instead of the label
        double offset = 0.0;
        std::string unitName;
    };
    // Loads the page's working reference (offset 592 for the water level, 16 for the vertical datum).
    void Activate(int page, const std::string& unitName, double metresPerUnit);
    // The lists and flags with the given selections (list item data; none: nothing selected).
    ReferenceView View(std::optional<std::int32_t> geoidSelection, std::optional<std::int32_t> levelSelection) const;
    ReferenceView InitialView() const;
    // A selection change: the message when the model does not fit the datums (empty: it fits).
    std::string CheckSelection(std::int32_t listId, bool level);
    // Takes a model choice into the working copy; true when it needs a picked file.
    bool Choose(std::int32_t listId, bool level);
    // After the file choice the working id becomes the picked-file id; a cancel (none) restores the id before.
    void TakePickedFile(const std::optional<std::string>& path, bool level);
    Zel::geo2::codecs::HeightReferenceRecord& Working() { return m_working; }
    double& Offset() { return m_offset; }

    struct StoreResult {
        bool ok = true;
        std::string message;
        int focus = 0;                        // control id to focus
        std::optional<std::int32_t> resetTo;  // list item data the list goes back to
    };
    // Back, Next and Finish alike.
    StoreResult Store(int page, std::optional<std::int32_t> geoidSelection, std::optional<std::int32_t> levelSelection,
                      double offset);

private:
    void UpdateDatumLevels();

    std::vector<Zel::geo2::codecs::Image> m_datums;
    std::optional<Zel::geo2::codecs::HeightSettings> m_settings;
    const IHeightModelCatalogue& m_catalogue;
    const HeightModelFacts& m_facts;
    std::vector<int> m_pages;
    int m_wgs84Level = -1, m_continentalLevel = -1;

    int m_page = 0;
    std::int32_t m_previousId = 0;
    Zel::geo2::codecs::HeightReferenceRecord m_working;
    double m_offset = 0.0;
    double m_metres = 1.0;
    std::string m_unitName;
};

inline constexpr const char* kNoHeightDatum = "No height datum is specified";
inline constexpr const char* kNoHeightLevel = "No height level is specified";

}  // namespace Zel::GeodeticTools
