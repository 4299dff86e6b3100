/*
 * Edits the height references on copies and gives them back as one settings image. The constructor
 * takes the datum records and settings apart, and Activate loads one of the two references into
 * m_working, which Choose and TakePickedFile then change. View turns m_working plus the current
 * selections into lists and flags without changing anything. Store checks the selection against
 * the datums and writes a newly filled reference into m_settings, from which Result makes the
 * image. Activate therefore has to come before View, Choose and Store for a reference page,
 * because they rely on the working files, offset and unit it sets.
 */
#include "geodetic-editors/tools-core/HeightWizardModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/codesets/Conversions.h"
#include "heights/geoid/GeoidFiles.h"

namespace Zel::GeodeticTools {

using Zel::geo2::codecs::HeightReferenceRecord;
using Zel::geo2::codecs::HeightSettings;

namespace {

constexpr std::size_t kMaxFile = HeightReferenceRecord::kMaxFile;
// Control ids that Store returns as the focus, so that the page can go to the list that needs
// attention.
constexpr int kGeoidCombo = 1261, kLevelCombo = 1262;

std::string Cut(std::string text)
{
    if (text.size() > kMaxFile)
        text.resize(kMaxFile);
    return text;
}

// Without data the list keeps the selection it came with. With data that no entry has, the list
// ends up with nothing selected (-1), not with its old selection.
void Select(HeightModelList& list, std::optional<std::int32_t> data)
{
    if (!data)
        return;
    list.selected = -1;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].id == *data)
            list.selected = static_cast<int>(i);
}

std::int32_t SelectedId(const HeightModelList& list, std::int32_t fallback)
{
    return list.selected >= 0 ? list.entries[static_cast<std::size_t>(list.selected)].id : fallback;
}

}  // namespace

HeightReferenceRecord FillHeightReference(const HeightModelFacts& facts, std::int32_t datumId, std::int32_t geoidId,
                                          const std::string& geoidFile, std::int32_t levelId,
                                          const std::string& levelFile, double offset, double accuracy)
{
    HeightReferenceRecord r;
    r.datum = datumId;
    r.geoidModel = geoidId;
    r.levelModel = levelId;
    r.offset = offset;
    // The geoid id decides where the file datums come from. From 2 up the facts give both. For 1
    // the geoid takes datumId, and so does the level unless its id is above 1000. For 0 or less
    // both take the absolute sum, so id -3 with datum 0 gives 3.
    if (geoidId >= 2) {
        r.geoidFileDatum = facts.FileDatum(geoidId);
        r.levelFileDatum = facts.FileDatum(levelId);
    } else if (geoidId == 1) {
        r.geoidFileDatum = datumId;
        r.levelFileDatum = levelId > 1000 ? facts.FileDatum(levelId) : datumId;
    } else {
        r.geoidFileDatum = r.levelFileDatum = std::abs(geoidId + datumId);
        r.levelModel = 1000;
        r.offset = 0.0;
    }
    if (accuracy <= 0.0) {
        // The ids are raised to at least 0 and 1000 first, so a negative geoid id is looked up as
        // 0. Deviations of 0.3 and 0.4 combine to 0.5.
        const double g = facts.StDev(std::max(geoidId, 0)), l = facts.StDev(std::max(r.levelModel, 1000));
        accuracy = std::sqrt(g * g + l * l);
    }
    r.accuracy = accuracy;
    // Files in the geoid folders are kept by name, so that the template finds them on any machine.
    const GeoidModelFolders folders = DefaultGeoidModelFolders();
    r.geoidFile = Cut(GeoidFileForTemplate(geoidFile.empty() ? facts.OwnFile(geoidId) : geoidFile, &folders));
    // Looks up r.levelModel and not levelId, since the branch for a geoid id of 0 or less may have
    // replaced it by 1000. A file name passed in still goes first.
    r.levelFile = Cut(GeoidFileForTemplate(levelFile.empty() ? facts.OwnFile(r.levelModel) : levelFile, &folders));
    return r;
}

// The catalogue and the facts are kept as references, so both must outlive the model. A settings
// image shorter than kSize is not read and gives default settings. A page selection other than 0,
// 13, 14 or 15 leaves the page list empty.
HeightWizardModel::HeightWizardModel(std::vector<Zel::geo2::codecs::Image> datums,
                                     std::optional<Zel::geo2::codecs::Image> heightSettings,
                                     const IHeightModelCatalogue& catalogue, const HeightModelFacts& facts,
                                     std::int32_t pageSelection)
    : m_datums(std::move(datums)), m_catalogue(catalogue), m_facts(facts)
{
    if (heightSettings && heightSettings->size() >= HeightSettings::kSize)
        m_settings = HeightSettings::Read(*heightSettings);
    else
        m_settings = HeightSettings{};
    UpdateDatumLevels();
    switch (pageSelection) {
    case 0: m_pages = {kVerticalDatumPage, kWaterLevelPage, kDtmPage}; break;
    case 13: m_pages = {kVerticalDatumPage}; break;
    case 14: m_pages = {kWaterLevelPage}; break;
    case 15: m_pages = {kDtmPage}; break;
    default: break;
    }
}

HeightWizardModel::Buttons HeightWizardModel::ButtonsOf(int page) const
{
    const auto at = std::find(m_pages.begin(), m_pages.end(), page);
    if (at == m_pages.end())
        return {};
    const bool first = at == m_pages.begin(), last = at + 1 == m_pages.end();
    // A page that stands alone is first and last at once and gets only Finish; the middle one of
    // three gets Back and Next. A page not in the list gets no button.
    return {!first, !last, last};
}

// Each level is the highest that any one datum reaches, not a sum over the datums. Records shorter
// than 72 bytes are passed over here but still count in m_datums.size(), which the two Has methods
// test.
void HeightWizardModel::UpdateDatumLevels()
{
    m_wgs84Level = 0;
    m_continentalLevel = 0;
    for (const Zel::geo2::codecs::Image& d : m_datums) {
        if (d.size() < 72)
            continue;
        m_wgs84Level = std::max({m_wgs84Level, ClassifyWgs84Datum(d), ClassifyItrfDatum(d)});
        m_continentalLevel = std::max(m_continentalLevel, ClassifyGrs80Datum(d));
    }
}

bool HeightWizardModel::HasWgs84OrItrfDatum(int n)
{
    if (m_wgs84Level < 0)
        UpdateDatumLevels();
    // With exactly two datums, level 1 is enough whatever n is. With three datums and a level of
    // 1, asking for 2 fails and asking for 1 succeeds.
    return m_datums.size() == 2 ? m_wgs84Level >= 1 : m_wgs84Level >= n;
}

bool HeightWizardModel::HasContinentalDatum(int n)
{
    if (m_continentalLevel < 0)
        UpdateDatumLevels();
    return m_datums.size() == 2 ? m_continentalLevel >= 1 : m_continentalLevel >= n;
}

void HeightWizardModel::ResetHeightSettings(const HeightSettings* source)
{
    m_settings = source ? *source : HeightSettings{};
}

Zel::geo2::codecs::Image HeightWizardModel::Result() const
{
    return (m_settings ? *m_settings : HeightSettings{}).ToImage();
}

HeightWizardModel::DtmState HeightWizardModel::ActivateDtm() const
{
    DtmState s;
    const std::int32_t mode = m_settings ? m_settings->dtmMode : 0;
    s.relative = mode == 1;
    s.perBeam = mode == 2;
    s.perBeamEnabled = PerBeamEnabled(s.relative);
    return s;
}

void HeightWizardModel::StoreDtm(bool relative, bool perBeam)
{
    if (!m_settings)
        return;
    // Relative wins when both flags are set, in line with PerBeamEnabled, which turns the per-beam
    // choice off for relative.
    m_settings->dtmMode = relative ? 1 : perBeam ? 2 : 0;
}

void HeightWizardModel::Activate(int page, const std::string& unitName, double metresPerUnit)
{
    m_page = page;
    m_unitName = unitName;
    // Store divides by this factor, so zero, negative and NaN values are replaced by 1.
    m_metres = metresPerUnit > 0.0 ? metresPerUnit : 1.0;
    if (!m_settings) {
        ResetHeightSettings();
        return;
    }
    // This is a copy: later choices reach m_settings only through Store, and activating a page
    // again drops what was not stored.
    m_working = page == kWaterLevelPage ? m_settings->input : m_settings->output;
    m_offset = m_working.offset;
    // A picked file stored with another folder (or on another machine) is looked for by its name.
    ResolvePickedFile(m_catalogue, m_working.geoidModel, m_working.geoidFile, kPickedGeoidFile);
    ResolvePickedFile(m_catalogue, m_working.levelModel, m_working.levelFile, kPickedLevelFile);
}

HeightWizardModel::ReferenceView HeightWizardModel::View(std::optional<std::int32_t> geoidSelection,
                                                         std::optional<std::int32_t> levelSelection) const
{
    ReferenceView v;
    v.geoid = GeoidModelList(m_catalogue, m_working.geoidModel, m_working.geoidFile);
    if (v.geoid.selected < 0 && !v.geoid.entries.empty())
        v.geoid.selected = 0;
    v.level = LevelModelList(m_catalogue, m_working.levelModel, m_working.levelFile);
    if (v.level.selected < 0 && !v.level.entries.empty())
        v.level.selected = 0;
    // The given selections come after the defaults from the working reference and override them.
    // The flags below are worked out from the result, so this order matters.
    Select(v.geoid, geoidSelection);
    Select(v.level, levelSelection);
    v.offset = m_offset;
    v.unitName = m_unitName;
    const std::int32_t g = std::max(SelectedId(v.geoid, 0), 0);
    // Without a geoid model there is no level to choose, so the level list goes back to its first
    // entry. This has to happen before levelBrowse is read from that list.
    if (g <= 0 && !v.level.entries.empty())
        v.level.selected = 0;
    v.levelEnabled = g > 0 && v.level.entries.size() > 1;
    v.offsetEnabled = g > 0;
    v.geoidBrowse = g >= kPickedGeoidFile;
    v.levelBrowse = SelectedId(v.level, 0) >= kPickedLevelFile;
    // These two predefined settings lock the geoid, level and offset fields, whatever the
    // selection allowed above.
    if (m_settings && m_settings->predefinedKind == 2 &&
        (m_settings->predefinedId == 1 || m_settings->predefinedId == 2))
        v.geoidEnabled = v.levelEnabled = v.offsetEnabled = false;
    return v;
}

HeightWizardModel::ReferenceView HeightWizardModel::InitialView() const { return View(std::nullopt, std::nullopt); }

std::string HeightWizardModel::CheckSelection(std::int32_t listId, bool level)
{
    return ModelDatumProblem(m_catalogue, listId, HasContinentalDatum(2), HasWgs84OrItrfDatum(2));
}

// For a model that needs a picked file the old file name stays in place until TakePickedFile. The
// geoid and the level share m_previousId, so TakePickedFile must follow with the same `level`
// before Choose is called again, or a cancel would restore the wrong id.
bool HeightWizardModel::Choose(std::int32_t listId, bool level)
{
    std::int32_t& id = level ? m_working.levelModel : m_working.geoidModel;
    std::string& file = level ? m_working.levelFile : m_working.geoidFile;
    const std::int32_t picked = level ? kPickedLevelFile : kPickedGeoidFile;
    m_previousId = id;
    id = StoredModelId(listId);
    if (id < picked) {
        file = Cut(m_catalogue.ModelFile(id));
        return false;
    }
    return true;
}

void HeightWizardModel::TakePickedFile(const std::optional<std::string>& path, bool level)
{
    std::int32_t& id = level ? m_working.levelModel : m_working.geoidModel;
    std::string& file = level ? m_working.levelFile : m_working.geoidFile;
    // A cancelled choice keeps the model chosen before (and its file).
    if (!path) {
        id = m_previousId;
        return;
    }
    file = Cut(*path);
    id = level ? kPickedLevelFile : kPickedGeoidFile;
}

HeightWizardModel::StoreResult HeightWizardModel::Store(int page, std::optional<std::int32_t> geoidSelection,
                                                        std::optional<std::int32_t> levelSelection, double offset)
{
    // All checks come before the first write, so a refused selection leaves m_settings and
    // m_offset as they were. A model that does not fit also names the list entry to go back to: 0
    // for the geoid, 1000 for the level.
    if (!geoidSelection)
        return {false, kNoHeightDatum, kGeoidCombo, std::nullopt};
    if (!levelSelection)
        return {false, kNoHeightLevel, kLevelCombo, std::nullopt};
    const std::int32_t g = StoredModelId(*geoidSelection), l = StoredModelId(*levelSelection);
    const std::string geoidProblem = ModelDatumProblem(m_catalogue, g, HasContinentalDatum(1), HasWgs84OrItrfDatum(1));
    if (!geoidProblem.empty())
        return {false, geoidProblem, kGeoidCombo, 0};
    const std::string levelProblem = ModelDatumProblem(m_catalogue, l, HasContinentalDatum(1), HasWgs84OrItrfDatum(1));
    if (!levelProblem.empty())
        return {false, levelProblem, kLevelCombo, 1000};
    if (!m_settings)
        return {};
    m_offset = offset;
    if (page == kWaterLevelPage) {
        HeightReferenceRecord& water = m_settings->input;
        HeightReferenceRecord& vertical = m_settings->output;
        // The comparison must come before `water` is overwritten. It records which parts the two
        // references had in common, and only those follow the change below; a part that already
        // differed in the vertical reference is kept.
        const bool sameGeoid = water.SameGeoidPart(vertical), sameLevel = water.SameLevelPart(vertical);
        const bool sameOffset = water.offset == vertical.offset;
        water = FillHeightReference(m_facts, 0, g, m_working.geoidFile, l, m_working.levelFile, offset, 0.0);
        // The accuracy passed in is 0, so it is derived in metres and then turned into the page's
        // unit: 0.3048 m at 0.3048 metres per unit becomes 1. The offset is stored as given.
        water.accuracy /= m_metres;
        // Only a geoid model above 1 is carried over; with 1 or less the vertical reference stays
        // untouched.
        if (water.geoidModel > 1) {
            if (sameGeoid)
                vertical.TakeGeoidPart(water);
            if (sameLevel)
                vertical.TakeLevelPart(water);
            if (sameOffset)
                vertical.offset = water.offset;
        }
    } else {
        HeightReferenceRecord& vertical = m_settings->output;
        // The working file is passed on only for picked-file ids. For other models the empty name
        // makes FillHeightReference take the model's own file from the facts.
        vertical = FillHeightReference(m_facts, 0, g, g >= kPickedGeoidFile ? m_working.geoidFile : std::string(), l,
                                       l >= kPickedLevelFile ? m_working.levelFile : std::string(), offset, 0.0);
        vertical.accuracy /= m_metres;
    }
    return {};
}

}  // namespace Zel::GeodeticTools
