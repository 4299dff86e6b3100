/*
 * Runs a test point through the template's geodetic set-up and shows it on a source and a target
 * side, each with its own datum, height models and projection. Widgets are kept in m_controls
 * under numeric ids, and most code reaches them by id. The usual path is ReadInputs (texts to
 * model), Calculate (model run with the choices of both sides), then ShowInputs, ShowResults and
 * UpdateControls. The constructor builds, fills and connects the controls but does not load a
 * point; ExchangeSettings(false) loads it from the document and calculates, and
 * ExchangeSettings(true) stores it. Reports and file conversion use the same model.
 */
#include "geodetic-editors/tools/TestGeoParDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "controls/core/FileDialogRules.h"
#include "document/EditorContext.h"
#include "document/ItemTexts.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/StringFunctions.h"
#include "geodesy/ProjectionTypes.h"
#include "geodesy-lib/db/GeodeticRecords.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodetic-editors/tools/DocumentHeightModels.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "platform/Prompt.h"
#include "tamsora/Version.h"

namespace Zel::GeodeticTools {

namespace {

constexpr std::uint32_t kGeoParGeoidFolderKind = 0x80000;

// These two copy an angle field by field between the document's form and the model's form;
// ExchangeSettings uses one for each direction.
DmsRecord ToRecord(const DmsAngle& a) { return {a.degrees, a.minutes, a.seconds, a.hemisphere}; }
DmsAngle ToAngle(const DmsRecord& r) { return {r.degrees, r.minutes, r.seconds, r.hemisphere}; }

// No selection has to stay distinct from entry 0: the currentData of an empty selection converts
// to 0, which is a real choice in the datum and vertical datum lists.
std::optional<std::int32_t> ComboData(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toInt();
}

// Removes spaces, not tabs or line ends. For two spaces, "12.5" and one space, the first other
// character is at 2 and the last at 5, so four characters from 2 are kept. Text of spaces alone
// gives an empty string.
std::string Trim(const std::string& text)
{
    const std::size_t a = text.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// The control ids of one side. `projection` is the list and `projectionText` the read-only edit
// that takes its place when the side is not on the survey datum.
struct SideIds {
    const char* title;
    int datum, ellipsoid, option, vertical, level, offset, projection, projectionText;
};
// Indexed by side: 0 source, 1 target. The ids appear again as literals in the methods below, so a
// changed id has to be changed there too.
constexpr SideIds kSides[] = {{"Source", 1122, 1268, 1266, 1140, 1142, 1017, 1400, 1403},
                              {"Target", 1123, 1269, 1267, 1402, 1406, 1398, 1399, 1404}};

}  // namespace

TestGeoParDialog::TestGeoParDialog(const EditorContext& context, bool advancedUser, QWidget* parent)
    : EntryDialog(parent),
      m_doc(context.model),
      m_texts(context.texts),
      m_queries(context.queries),
      m_catalogue(std::make_unique<DocumentHeightModels>(context.model)),
      m_advancedUser(advancedUser),
      m_setup(
          m_sampler, [this](std::int32_t id) { return m_catalogue->ModelFile(id); },
          [this](std::int32_t id) {
              // Codes for the datum a height model needs: -2 for WGS84, -3 for a continental
              // datum, 0 for neither. WGS84 is asked first, so a model for which both hold gives
              // -2.
              return m_catalogue->NeedsWgs84Datum(id) ? -2 : m_catalogue->NeedsContinentalDatum(id) ? -3 : 0;
          })
{
    const TemplateModel& doc = m_doc;
    setObjectName("TestGeoParDialog");
    setWindowTitle("Test Geodetic Parameters");
    // The set-up as edited: the header list is the one of the last save or open.
    doc.items.CollectBlocks(m_header);
    m_setup.SetMetresPerUnit(doc.units.GetConvToMeters());
    m_setup.Setup(m_header);
    // A stored resolution below 1 is replaced by 3, so 0 shows values with resolution 3.
    const int resolution = doc.settings.formats.resolutions[0] < 1 ? 3 : doc.settings.formats.resolutions[0];
    // The last argument is the survey datum's index: 0 when the header list has a datum entry,
    // otherwise -1. A negative index later disables the height model controls.
    m_model = std::make_unique<TestPointModel>(m_setup, resolution, m_header.CountEntries(recDatum) > 0 ? 0 : -1);
    m_unit = doc.units.GetUnitConstant();

    auto* layout = new QGridLayout(this);
    // The order matters. The first steps register the widgets in m_controls, FillLists looks them
    // up there, and ConnectControls comes last so that filling the lists does not start
    // calculations on a half-built dialog.
    AddSourceKinds(layout);
    for (int side = 0; side < 2; ++side)
        layout->addWidget(NewSideGroup(side), 2, side * 2, 1, 2);
    AddButtonsAndReport(layout);
    FillLists();
    ConnectControls();
}

// Source kind, units and formats.
void TestGeoParDialog::AddSourceKinds(QGridLayout* layout)
{
    auto* kinds = new QGroupBox("Source Coordinates", this);
    auto* kindLayout = new QVBoxLayout(kinds);
    // The button ids 0, 1 and 2 are the source kinds themselves: geographical, grid and ECEF.
    // ReadInputs stores the checked id in the model unchanged.
    m_kinds = new QButtonGroup(this);
    const std::pair<int, const char*> radios[] = {
        {1149, "&Geographical Coordinates"}, {1150, "G&rid Coordinates"}, {1151, "ECEF &XYZ"}};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(radios[i].second, kinds);
        r->setObjectName(QStringLiteral("ctl_%1").arg(radios[i].first));
        m_controls[radios[i].first] = r;
        m_kinds->addButton(r, i);
        kindLayout->addWidget(r);
    }
    layout->addWidget(kinds, 0, 0, 2, 1);
    layout->addWidget(new QLabel("Coordinate Units", this), 0, 1);
    layout->addWidget(Combo(1139), 0, 2);
    layout->addWidget(new QLabel("Geographical Units", this), 1, 1);
    layout->addWidget(Combo(1137), 1, 2);
}

// One side (0 source, 1 target): its settings across the group, then the values in two
// columns; the two forms of a value (on the survey datum or not) share one cell, only one is
// shown.
QGroupBox* TestGeoParDialog::NewSideGroup(int side)
{
    const SideIds& s = kSides[side];
    const bool source = side == 0;
    auto* group = new QGroupBox(s.title, this);
    auto* g = new QGridLayout(group);
    g->setVerticalSpacing(3);
    int row = 0;
    // Adds one labelled settings row. `other` goes into the same cell as `w`, and UpdateControls
    // later decides which of the two is visible.
    const auto add = [&](const char* label, QWidget* w, QWidget* other = nullptr) {
        g->addWidget(new QLabel(label, group), row, 0);
        g->addWidget(w, row, 1, 1, 3);
        if (other)
            g->addWidget(other, row, 1, 1, 3);
        ++row;
    };
    add("Datum", Combo(s.datum));
    auto* ellipsoid = new QLabel("undefined", group);
    ellipsoid->setObjectName(QStringLiteral("ctl_%1").arg(s.ellipsoid));
    m_controls[s.ellipsoid] = ellipsoid;
    add("Ellipsoid", ellipsoid);
    auto* option = new QLabel("none", group);
    option->setObjectName(QStringLiteral("ctl_%1").arg(s.option));
    m_controls[s.option] = option;
    add("Option", option);
    add("Vertical Datum", Combo(s.vertical));
    add("Water Level", Combo(s.level));
    add("Height Offset", Edit(s.offset, false));
    add("Projection", Combo(s.projection), Edit(s.projectionText, true));
    struct Value {
        const char* label;
        int id, other;  // other: the cell's second form, 0 none
    };
    const std::vector<Value> left =
        source ? std::vector<Value>{{"Latitude", 1125, 0},   {"Longitude", 1126, 0},   {"Height", 1127, 0},
                                    {"Easting", 1130, 1133}, {"Northing", 1131, 1134}, {"Grid Height", 1347, 1141},
                                    {"MWLM Height", 1345, 0}}
               : std::vector<Value>{{"Latitude", 1331, 0},   {"Longitude", 1332, 0}, {"Height", 1333, 0},
                                    {"Easting", 1335, 0},    {"Northing", 1336, 0},  {"Grid Height", 1337, 0},
                                    {"MWLM Height", 1334, 0}};
    const std::vector<Value> right =
        source ? std::vector<Value>{{"Convergence", 1346, 0}, {"Scale Easting", 1348, 0}, {"Scale Northing", 1349, 0},
                                    {"ECEF X", 1342, 0},      {"ECEF Y", 1343, 0},        {"ECEF Z", 1344, 0}}
               : std::vector<Value>{{"Convergence", 1401, 0}, {"Scale Easting", 1350, 0}, {"Scale Northing", 1351, 0},
                                    {"ECEF X", 1339, 0},      {"ECEF Y", 1340, 0},        {"ECEF Z", 1341, 0}};
    // Nine source fields take input. The MWLM height, convergence and scales are results even on
    // the source side, and so are the second forms 1133, 1134 and 1141. On the target side all the
    // values are read-only.
    const auto isInput = [source](int id) {
        return source && (id == 1125 || id == 1126 || id == 1127 || id == 1130 || id == 1131 || id == 1347 ||
                          id == 1342 || id == 1343 || id == 1344);
    };
    // Both value columns start at the row below the settings. Column 0 puts labels and edits into
    // grid columns 0 and 1, column 1 into 2 and 3.
    const int first = row;
    const std::vector<Value>* columns[] = {&left, &right};
    for (int c = 0; c < 2; ++c) {
        const int at = 2 * c;
        int r = first;
        for (const Value& v : *columns[c]) {
            g->addWidget(new QLabel(v.label, group), r, at);
            g->addWidget(Edit(v.id, !isInput(v.id)), r, at + 1);
            if (v.other)
                g->addWidget(Edit(v.other, !isInput(v.other)), r, at + 1);
            ++r;
        }
    }
    return group;
}

// Buttons and the hidden report.
void TestGeoParDialog::AddButtonsAndReport(QGridLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> pushes[] = {{1124, "&Calculate"},    {1138, "Convert File"}, {1999, "Amersfoort"},
                                                  {1136, "Save to &File"}, {1135, "Pr&int"},       {1, "Close"}};
    for (const auto& [id, text] : pushes) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("ctl_%1").arg(id));
        m_controls[id] = b;
        buttons->addWidget(b);
    }
    // Stays hidden until ShowResults finds an area warning for one of the sides.
    m_areaWarning = new QLabel(this);
    m_areaWarning->setObjectName("areaWarning");
    m_areaWarning->setWordWrap(true);
    m_areaWarning->setStyleSheet("color: #b00000");
    m_areaWarning->hide();
    layout->addWidget(m_areaWarning, 3, 0, 1, 4);
    layout->addLayout(buttons, 4, 0, 1, 4);
    // Marks the place in the layout for the HTML view that PrintReport fills. The view is hidden
    // here, and again at the end of UpdateControls.
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName("ctl_1000");
    layout->addWidget(placeholder, 5, 0, 1, 4);
    m_html = Controls::HtmlControl::CreateFromPlaceholder(placeholder);
    m_html->SetDocumentText(HtmlReportTemplate());
    m_html->hide();
}

void TestGeoParDialog::ConnectControls()
{
    connect(static_cast<QPushButton*>(m_controls[1124]), &QPushButton::clicked, this, [this] {
        // The explanation is for a failed calculation. When an input is refused, ReadInputs has
        // already shown its own message and && stops there.
        if (ReadInputs(true) && !Calculate())
            ExplainNoCalculation();
    });
    connect(static_cast<QPushButton*>(m_controls[1138]), &QPushButton::clicked, this, &TestGeoParDialog::ConvertFile);
    connect(static_cast<QPushButton*>(m_controls[1999]), &QPushButton::clicked, this,
            &TestGeoParDialog::ReferencePoint);
    connect(static_cast<QPushButton*>(m_controls[1136]), &QPushButton::clicked, this, &TestGeoParDialog::SaveReport);
    connect(static_cast<QPushButton*>(m_controls[1135]), &QPushButton::clicked, this, &TestGeoParDialog::PrintReport);
    connect(static_cast<QPushButton*>(m_controls[1]), &QPushButton::clicked, this, &QDialog::accept);
    // idClicked arrives with the new button already checked, so ReadInputs takes over the new
    // kind. It reads silently, because a field may still be incomplete while the user switches.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int) {
        ReadInputs(false);
        UpdateControls();
    });
    // The angle format list shares the unit handler. Its change leaves the length unit as it is,
    // so the rescaling factor is 1 and only the Calculate at the end, which picks up the new
    // format, has an effect.
    for (int id : {1139, 1137})
        connect(static_cast<QComboBox*>(m_controls[id]), &QComboBox::currentIndexChanged, this,
                &TestGeoParDialog::OnUnitChanged);
    for (int id : {1122, 1400, 1123, 1399})
        connect(static_cast<QComboBox*>(m_controls[id]), &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && ReadInputs(true))
                Calculate();
        });
    // Id, source side, water level: the flags tell OnModelChanged which side and which of its two
    // models the list belongs to.
    const std::tuple<int, bool, bool> models[] = {
        {1140, true, false}, {1402, false, false}, {1142, true, true}, {1406, false, true}};
    for (const auto& [id, source, level] : models) {
        auto* combo = static_cast<QComboBox*>(m_controls[id]);
        // activated comes from the user alone, so refilling the lists does not call the handler.
        // It also comes when the current entry is picked again, which lets the user choose another
        // file for the same entry.
        connect(combo, &QComboBox::activated, this,
                [this, combo, source, level](int) { OnModelChanged(combo, source, level); });
    }
    // The height offsets recalculate as soon as editing ends. The coordinate edits have no such
    // connection and wait for a calculation started elsewhere, such as by the Calculate button.
    for (int id : {1017, 1398})
        connect(static_cast<QLineEdit*>(m_controls[id]), &QLineEdit::editingFinished, this, [this] {
            if (ReadInputs(true))
                Calculate();
        });
    // Fills in the real dialog when no chooser is present; one that is already set is kept.
    if (!choosers.lineDatabase)
        choosers.lineDatabase = [this](const std::string& current, const std::string& ext, const std::string& folder) {
            return ChooseLineDatabaseFile(current, ext, folder, this);
        };
}

TestGeoParDialog::~TestGeoParDialog() = default;

// Creates the edit and registers it under its id, which Text and the show methods need. The caller
// places it in a layout, which also gives it its final parent.
QLineEdit* TestGeoParDialog::Edit(int id, bool readOnly)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("ctl_%1").arg(id));
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    m_controls[id] = e;
    return e;
}

QComboBox* TestGeoParDialog::Combo(int id)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QStringLiteral("ctl_%1").arg(id));
    m_controls[id] = c;
    return c;
}

// Reads any registered edit, combo or label as text; another kind of widget gives an empty string.
// at() throws for an id that was not registered, so the controls must have been built.
std::string TestGeoParDialog::Text(int id) const
{
    const QWidget* w = m_controls.at(id);
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().toStdString();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText().toStdString();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text().toStdString();
    return {};
}

// Size of `unit` in document units. For a document in metres and a unit of 0.3048 m this is
// 0.3048; for the reverse it is about 3.2808. A document unit without a positive length, or a unit
// whose length is 0, gives 1, so callers can divide by the result.
double TestGeoParDialog::CoordinateUnitFactor(int unit) const
{
    const double current = m_doc.units.GetConvToMeters();
    const double q = current > 0.0 ? m_doc.units.GetConvToMeters(unit) / current : 0.0;
    return q > 0.0 ? q : 1.0;
}

void TestGeoParDialog::FillLists()
{
    const QSignalBlocker b1(m_controls[1139]), b2(m_controls[1137]);
    auto* units = static_cast<QComboBox*>(m_controls[1139]);
    // The unit code is stored as item data, since the code starts at 1 and the list index at 0. A
    // document unit outside 1 to 14 is not found and leaves the list without a selection.
    for (int code = 1; code <= 14; ++code)
        units->addItem(QString::fromStdString(m_doc.units.GetUnitName(code)), code);
    units->setCurrentIndex(units->findData(m_unit));
    m_model->SetUnitFactor(CoordinateUnitFactor(m_unit));
    auto* formats = static_cast<QComboBox*>(m_controls[1137]);
    std::vector<LatLongFormatItem> items;
    FillLatLongFormatCombo(items, m_model->LongFormats() ? 2 : 1);
    for (const LatLongFormatItem& item : items)
        formats->addItem(QString::fromStdString(item.name), item.code);

    // The first height settings, projection and local grid of the template.
    TestHeightReference reference;
    // Entries shorter than 1192 bytes are not read. The reference then keeps its defaults, as it
    // does for a template without height settings.
    if (const sHdrEntry* e = m_header.FirstEntry(recHeightLevel); e && e->data.size() >= 1192) {
        const auto height = Zel::geo2::db::height_record::read(e->data);
        // Kept for BuildReportData, which looks up the name of the predefined system by this kind
        // and id.
        m_predefinedKind = height.head[1];
        m_predefinedId = height.head[2];
        reference = {0,
                     height.block.geoid_code,
                     height.block.geoid_file,
                     height.block.level_code,
                     height.block.level_file,
                     height.block.offset};
        const auto settings = Zel::geo2::codecs::HeightSettings::Read(e->data);
        m_model->SetWaterLevelReference({0, settings.input.geoidModel, settings.input.geoidFile,
                                         settings.input.levelModel, settings.input.levelFile, settings.input.offset});
    }
    // Source and target start from the same template reference, and for that reason both offset
    // edits receive the same value further down.
    m_model->SetReferences(reference);
    m_model->Source().slot = m_model->Target().slot = 0;

    // The two projection lists get the same entries. With a local grid and a projection, the grid
    // has data 1 and the projection 9; if there is one of them, it has 1. With neither, the list
    // is empty and its index -1, which Choice passes on as no value.
    for (int id : {1400, 1399}) {
        auto* c = static_cast<QComboBox*>(m_controls[id]);
        const QSignalBlocker block(c);
        bool localGrid = false;
        if (const sHdrEntry* g = m_header.FirstEntry(recLocalGrid); g && g->data.size() >= 176) {
            const auto grid = Zel::geo2::db::local_grid_record::read(g->data);
            if (grid.variant != 0) {
                c->addItem(QString::fromStdString(grid.name), 1);
                localGrid = true;
            }
        }
        if (const sHdrEntry* p = m_header.FirstEntry(recProjection);
            p && p->data.size() >= Zel::geo2::codecs::ProjectionHeader::kSize) {
            const auto header = Zel::geo2::codecs::ProjectionHeader::Read(p->data);
            // The method's name; the catalogue's text where the method has none.
            const std::string method = GetProjectionTypeName(header.type);
            if (header.type != 0)
                c->addItem(QString::fromStdString(
                               method.empty()
                                   ? m_texts.GetProjectionTypeText(header.type, header.gridOption, header.gridMethod, 2)
                                   : method),
                           localGrid ? 9 : 1);
        }
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    for (int id : {1122, 1123}) {
        auto* c = static_cast<QComboBox*>(m_controls[id]);
        const QSignalBlocker block(c);
        const std::vector<int> datumSlots = m_setup.DatumSlots();
        for (int slot : datumSlots)
            c->addItem(QString::fromStdString(m_setup.DatumName(slot)), slot);
        if (datumSlots.empty())
            c->addItem("Survey Datum", 0);
        c->setCurrentIndex(0);
    }
    // Has to follow SetReferences, because the lists take their selected entries from the
    // references in the model.
    FillModelLists();
    // Offsets are held in document units and shown in the chosen unit, hence the division: 10 m
    // with a factor of 0.3048 shows as about 32.808.
    const double f = m_model->UnitFactor();
    static_cast<QLineEdit*>(m_controls[1017])
        ->setText(QString::fromStdString(m_model->ValueText(reference.offset / f)));
    static_cast<QLineEdit*>(m_controls[1398])
        ->setText(QString::fromStdString(m_model->ValueText(reference.offset / f)));
}

// Replaces the whole list and stores the model ids as item data, which OnModelChanged and Choice
// read back. A `selected` of -1 leaves nothing selected.
void TestGeoParDialog::FillModelCombo(QComboBox* combo, const HeightModelList& list)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const HeightModelEntry& e : list.entries)
        combo->addItem(QString::fromStdString(e.caption), e.id);
    combo->setCurrentIndex(list.selected);
}

void TestGeoParDialog::FillModelLists()
{
    const IHeightModelCatalogue& catalogue = *m_catalogue;
    const std::string surveyDatum = m_setup.DatumName(0);
    for (bool source : {true, false}) {
        const TestHeightReference& r = source ? m_model->Source() : m_model->Target();
        auto* vertical = static_cast<QComboBox*>(m_controls[source ? 1140 : 1402]);
        auto* level = static_cast<QComboBox*>(m_controls[source ? 1142 : 1406]);
        FillModelCombo(vertical, GeoidModelList(catalogue, r.geoidModel, r.geoidFile, surveyDatum));
        HeightModelList levels = LevelModelList(catalogue, r.levelModel, r.levelFile);
        // The water level list falls back to its first entry when the stored model is not found or
        // there is no survey datum; an empty list keeps -1.
        if (levels.selected < 0 || m_model->SurveyDatumIndex() < 0)
            levels.selected = levels.entries.empty() ? -1 : 0;
        FillModelCombo(level, levels);
    }
}

// With `save` the dialog's values go to the document; without it the document's point goes into
// the model and the controls and is calculated.
void TestGeoParDialog::ExchangeSettings(bool save)
{
    if (save) {
        ReadInputs(false);  // a refused field keeps the last value read
        const TestPointSettings s = m_model->Save();
        m_doc.settings.formats.crdFormat = s.sourceKind;
        m_doc.settings.formats.geoFormat = s.angleFormat;
        m_doc.settings.testPoint.latitude = ToAngle(s.latitude);
        m_doc.settings.testPoint.longitude = ToAngle(s.longitude);
        m_doc.settings.testPoint.height = s.height;
        m_doc.settings.testPoint.east = s.easting;
        m_doc.settings.testPoint.north = s.northing;
        m_doc.settings.testPoint.cartX = s.x;
        m_doc.settings.testPoint.cartY = s.y;
        m_doc.settings.testPoint.cartZ = s.z;
        return;
    }
    TestPointSettings s;
    s.sourceKind = m_doc.settings.formats.crdFormat;
    s.angleFormat = m_doc.settings.formats.geoFormat;
    s.latitude = ToRecord(m_doc.settings.testPoint.latitude);
    s.longitude = ToRecord(m_doc.settings.testPoint.longitude);
    s.height = m_doc.settings.testPoint.height;
    s.easting = m_doc.settings.testPoint.east;
    s.northing = m_doc.settings.testPoint.north;
    s.x = m_doc.settings.testPoint.cartX;
    s.y = m_doc.settings.testPoint.cartY;
    s.z = m_doc.settings.testPoint.cartZ;
    m_model->Load(s);
    {
        // The block matters: the change would run OnUnitChanged, whose ReadInputs would read the
        // edits before ShowInputs has filled them and overwrite the values just loaded.
        const QSignalBlocker block(m_controls[1137]);
        auto* formats = static_cast<QComboBox*>(m_controls[1137]);
        const int index = formats->findData(s.angleFormat);
        // A stored format that the list does not offer falls back to the first entry. The model
        // then takes the code of the entry shown, so the two agree.
        formats->setCurrentIndex(index >= 0 ? index : 0);
        m_model->angleFormat = formats->currentData().toInt();
    }
    // Comes before Calculate, which shows the inputs only when it succeeds; the loaded point must
    // be visible in the other case too.
    ShowInputs();
    Calculate();
}

bool TestGeoParDialog::ReadInputs(bool refuse)
{
    TestPointModel& m = *m_model;
    const int kind = m_kinds->checkedId();
    // checkedId is -1 while no button is checked; the model's kind then stays.
    if (kind >= 0)
        m.sourceKind = kind;
    // The texts go by position, so this order has to match the members of TestInputTexts.
    const TestInputTexts texts{Text(1125), Text(1126), Text(1127), Text(1130), Text(1131), Text(1347),
                               Text(1342), Text(1343), Text(1344), Text(1017), Text(1398)};
    const std::optional<TestInputRefusal> refusal = ReadTestInputs(m, m.EffectiveSourceKind(), texts);
    if (!refusal)
        return true;
    // With `refuse` false the result is still false, but there is no message and the focus stays
    // where it is. Callers that must go on with what could be read use that form.
    if (refuse) {
        using F = TestInputField;
        const std::pair<F, int> fields[] = {
            {F::Latitude, 1125}, {F::Longitude, 1126},    {F::Height, 1127},      {F::Easting, 1130},
            {F::Northing, 1131}, {F::GridHeight, 1347},   {F::X, 1342},           {F::Y, 1343},
            {F::Z, 1344},        {F::SourceOffset, 1017}, {F::TargetOffset, 1398}};
        Zel::ShowMessage(refusal->message, "Test Geodetic Parameters", Zel::MB_OK | Zel::MB_ICONWARNING);
        for (const auto& [field, id] : fields)
            if (field == refusal->field) {
                m_controls[id]->setFocus();
                if (auto* e = qobject_cast<QLineEdit*>(m_controls[id]))
                    e->selectAll();
            }
    }
    return false;
}

void TestGeoParDialog::ShowInputs()
{
    const TestPointModel& m = *m_model;
    // Kind 9 has no button of its own and is shown on the grid button. The next ReadInputs stores
    // the checked id, which is then 1.
    if (QAbstractButton* b = m_kinds->button(m.sourceKind == 9 ? 1 : m.sourceKind))
        b->setChecked(true);
    // setText does not emit editingFinished, so writing the offsets here does not start another
    // calculation.
    const auto put = [this](int id, const std::string& text) {
        static_cast<QLineEdit*>(m_controls[id])->setText(QString::fromStdString(text));
    };
    put(1125, m.LatitudeText());
    put(1126, m.LongitudeText());
    put(1127, m.ValueText(m.height));
    put(1130, m.ValueText(m.easting));
    put(1131, m.ValueText(m.northing));
    put(1347, m.ValueText(m.gridHeight));
    put(1342, m.ValueText(m.x));
    put(1343, m.ValueText(m.y));
    put(1344, m.ValueText(m.z));
    put(1017, m.ValueText(m.sourceOffset));
    put(1398, m.ValueText(m.targetOffset));
}

// Collects datum, vertical datum, water level and projection of one side, in the order
// TestSideChoice expects. A list without a selection gives an empty value, which MissingChoice can
// name.
TestSideChoice TestGeoParDialog::Choice(bool source) const
{
    const auto combo = [this](int id) { return static_cast<const QComboBox*>(m_controls.at(id)); };
    return {ComboData(combo(source ? 1122 : 1123)), ComboData(combo(source ? 1140 : 1402)),
            ComboData(combo(source ? 1142 : 1406)), ComboData(combo(source ? 1400 : 1399))};
}

void TestGeoParDialog::ExplainNoCalculation() const
{
    const std::string missing = MissingChoice(Choice(true), Choice(false));
    // When each list has its selection the failure has another cause, and no message is shown from
    // here.
    if (missing.empty())
        return;
    std::string text = "Cannot calculate: the " + missing + " list has no entry selected.";
    if (missing.find("grid") != std::string::npos)
        text += "\nThe template has neither a projection nor a local construction grid; define one in the "
                "geodetic configuration.";
    Zel::ShowMessage(text, "", Zel::MB_OK | Zel::MB_ICONWARNING);
}

// Works on the values in the model and does not read the edits, so callers run ReadInputs first.
// On failure the previous results stay on screen, while UpdateControls still brings the visible
// and enabled fields into line with the choices.
bool TestGeoParDialog::Calculate()
{
    m_model->angleFormat = ComboData(static_cast<QComboBox*>(m_controls[1137])).value_or(m_model->angleFormat);
    if (m_model->Calculate(Choice(true), Choice(false)) == 0) {
        UpdateControls();
        return false;
    }
    // Entries 0 and -1 put the water-level list back on its first entry.
    for (bool source : {true, false}) {
        const TestHeightReference& r = source ? m_model->Source() : m_model->Target();
        auto* level = static_cast<QComboBox*>(m_controls[source ? 1142 : 1406]);
        if (r.geoidModel < 1 && level->count() > 0) {
            const QSignalBlocker block(level);
            level->setCurrentIndex(0);
        }
    }
    // The input fields are rewritten as well, so that they show the model's values after the
    // calculation in the current unit and format.
    ShowInputs();
    ShowResults();
    UpdateControls();
    return true;
}

void TestGeoParDialog::ShowResults()
{
    const TestSideTexts& s = m_model->SourceTexts();
    const TestSideTexts& t = m_model->TargetTexts();
    // Edits receive the text without surrounding spaces; labels receive it unchanged.
    const auto put = [this](int id, const std::string& text) {
        QWidget* w = m_controls[id];
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QString::fromStdString(Trim(text)));
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(QString::fromStdString(text));
    };
    // One line for each side that has a warning, such as "Source: ..." above "Target: ...". With
    // none the label is hidden and takes no room.
    std::string warning;
    for (const auto& [side, texts] : {std::pair{"Source", &s}, std::pair{"Target", &t}})
        if (!texts->areaWarning.empty())
            warning += (warning.empty() ? "" : "\n") + std::string(side) + ": " + texts->areaWarning;
    m_areaWarning->setText(QString::fromStdString(warning));
    m_areaWarning->setVisible(!warning.empty());
    put(1345, s.mwlm);
    put(1346, s.convergence);
    put(1348, s.scaleEasting);
    put(1349, s.scaleNorthing);
    put(1268, s.ellipsoid);
    put(1266, s.option);
    put(1269, t.ellipsoid);
    put(1267, t.option);
    put(1331, t.latitude);
    put(1332, t.longitude);
    put(1333, t.height);
    put(1334, t.mwlm);
    put(1335, t.easting);
    put(1336, t.northing);
    put(1337, t.gridHeight);
    put(1401, t.convergence);
    put(1350, t.scaleEasting);
    put(1351, t.scaleNorthing);
    put(1339, t.x);
    put(1340, t.y);
    put(1341, t.z);
    // The second forms are filled whether or not they are visible; UpdateControls chooses between
    // them and the first forms.
    put(1133, s.easting);
    put(1134, s.northing);
    put(1141, s.gridHeight);
    put(1403, kNotAvailable);
    put(1404, kNotAvailable);
}

// Brings visibility, enabled state and the vertical datum entries into line with the model. It
// runs after failed calculations too, so it depends on the choices and not on results.
void TestGeoParDialog::UpdateControls()
{
    const bool sourceSurvey = m_model->SourceOnSurveyDatum();
    const bool targetSurvey = m_model->TargetOnSurveyDatum();
    const int kind = m_model->EffectiveSourceKind();
    m_controls[1150]->setEnabled(sourceSurvey);
    // Forms that share a cell are switched with opposite conditions, so one of them is visible.
    // Grid input is possible only on the survey datum; elsewhere the read-only forms show.
    for (int id : {1400, 1130, 1131, 1347})
        m_controls[id]->setVisible(sourceSurvey);
    for (int id : {1403, 1133, 1134, 1141})
        m_controls[id]->setVisible(!sourceSurvey);
    m_controls[1399]->setVisible(targetSurvey);
    m_controls[1404]->setVisible(!targetSurvey);
    for (int id : {1125, 1126, 1127})
        m_controls[id]->setEnabled(kind == 0);
    // Kinds 1 and 9 are both grid input, so they enable the same three fields.
    for (int id : {1130, 1131, 1347})
        m_controls[id]->setEnabled(kind == 1 || kind == 9);
    for (int id : {1342, 1343, 1344})
        m_controls[id]->setEnabled(kind == 2);
    // Entry 0 names the side's datum; entry -1 the first other datum.
    for (bool source : {true, false}) {
        auto* datum = static_cast<QComboBox*>(m_controls[source ? 1122 : 1123]);
        auto* vertical = static_cast<QComboBox*>(m_controls[source ? 1140 : 1402]);
        const QSignalBlocker block(vertical);
        // The selection is remembered by its data because removing and inserting entries shifts
        // the indexes. hadSelection is needed beside it: with nothing selected the data converts
        // to 0, which would wrongly select entry 0.
        const int selected = vertical->currentData().toInt();
        const bool hadSelection = vertical->currentIndex() >= 0;
        if (const int at = vertical->findData(0); at >= 0 && datum->currentIndex() >= 0)
            vertical->setItemText(at, datum->currentText());
        if (const int at = vertical->findData(-1); at >= 0)
            vertical->removeItem(at);
        // Takes the first datum that is not the side's own. With datums A and B and B chosen,
        // entry 0 reads B, and A is inserted just before it with data -1. With a single datum no
        // such entry is added, and a former selection of -1 ends as no selection.
        for (int i = 0; i < datum->count(); ++i)
            if (i != datum->currentIndex()) {
                const int zero = vertical->findData(0);
                vertical->insertItem(zero >= 0 ? zero : 0, datum->itemText(i), -1);
                break;
            }
        if (hadSelection)
            vertical->setCurrentIndex(vertical->findData(selected));
    }
    const bool datums = m_model->SurveyDatumIndex() >= 0;
    m_controls[1140]->setEnabled(datums);
    m_controls[1402]->setEnabled(datums);
    // Water level and height offset build on a geoid model, so they are open only when the side
    // has one; entries 0 and -1 do not count as such.
    m_controls[1142]->setEnabled(datums && m_model->Source().geoidModel > 0);
    m_controls[1017]->setEnabled(datums && m_model->Source().geoidModel > 0);
    m_controls[1406]->setEnabled(datums && m_model->Target().geoidModel > 0);
    m_controls[1398]->setEnabled(datums && m_model->Target().geoidModel > 0);
    m_controls[1138]->setVisible(m_advancedUser);
    m_controls[1999]->setVisible(m_advancedUser);
    // Once a report file is open, further saves add to it, and the button says so.
    static_cast<QPushButton*>(m_controls[1136])->setText(m_report.IsOpen() ? "Append to &File" : "Save to &File");
    m_html->hide();
}

void TestGeoParDialog::OnUnitChanged()
{
    // The edits still hold lengths in the old unit, so they are read before the factor changes. A
    // refused field keeps its last good value, which is rescaled with the others.
    ReadInputs(false);
    const int unit = ComboData(static_cast<QComboBox*>(m_controls[1139])).value_or(m_unit);
    const double oldFactor = CoordinateUnitFactor(m_unit), newFactor = CoordinateUnitFactor(unit);
    // For a document in metres, going from metres (factor 1) to a unit of 0.3048 m multiplies by 1
    // / 0.3048, so 100 becomes about 328.08.
    m_model->RescaleLengths(oldFactor / newFactor);
    m_unit = unit;
    m_model->SetUnitFactor(newFactor);
    Calculate();
}

void TestGeoParDialog::OnModelChanged(QComboBox* combo, bool source, bool level)
{
    const std::optional<std::int32_t> data = ComboData(combo);
    if (!data)
        return;
    const IHeightModelCatalogue& catalogue = *m_catalogue;
    const std::string problem =
        ModelDatumProblem(catalogue, *data, m_queries.HasGrs80Datum(1), m_queries.HasWgs84Datum(1));
    // A model that does not fit the template's datums is refused: the list goes to entry 1000 for
    // the water level or 0 for the vertical datum. The reference in the model is left alone and no
    // calculation runs. setCurrentIndex does not emit activated, so the handler is not entered
    // again.
    if (!problem.empty()) {
        Zel::ShowMessage(problem, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        combo->setCurrentIndex(combo->findData(level ? 1000 : 0));
        combo->setFocus();
        return;
    }
    TestHeightReference& r = source ? m_model->Source() : m_model->Target();
    const std::int32_t picked = level ? kPickedLevelFile : kPickedGeoidFile;
    // Both are references into the side's settings, so the assignments below change the model
    // directly; `previous` keeps the old id for a cancelled choice.
    std::int32_t& id = level ? r.levelModel : r.geoidModel;
    std::string& file = level ? r.levelFile : r.geoidFile;
    const std::int32_t previous = id;
    id = StoredModelId(*data);
    // Ids from this threshold up stand for a line database that the user picks; the other models
    // need no question. The folder stays empty when there is no project folder.
    if (id >= picked) {
        std::string folder;
        if (m_doc.projectSettings && !m_doc.projectSettings->GetProjectFolder().empty())
            folder = m_doc.projectSettings->GetFolderPath(kGeoParGeoidFolderKind, false);
        // A cancelled choice keeps the model chosen before, with its file.
        if (const std::optional<std::string> chosen =
                choosers.lineDatabase(file, m_doc.settings.options.geoidFileExt, folder))
            file = *chosen;
        else
            id = previous;
        // Rebuilds the lists from the references: after a choice they take in the new file, and
        // after a cancel the selection goes back to the previous model, since the combo itself
        // still shows the entry just clicked.
        FillModelLists();
    }
    if (ReadInputs(true))
        Calculate();
}

void TestGeoParDialog::ReferencePoint()
{
    // Takes over the other fields first, because ShowInputs rewrites the edits from the model and
    // would drop text that had not been read.
    ReadInputs(false);
    m_model->SetReferencePoint();
    ShowInputs();
    Calculate();
}

void TestGeoParDialog::ConvertFile()
{
    // The conversion calls the model for each line with the settings in force, so the typed
    // offsets must have been accepted first.
    if (!ReadInputs(true))
        return;
    const std::string proposed = m_doc.GetTitleFromPath() + ".txt";
    Zel::Controls::FileDialog dialog(true, "txt", proposed,
                                     Zel::Controls::OFN_HIDEREADONLY | Zel::Controls::OFN_FILEMUSTEXIST,
                                     "Text Files (*.txt)|*.txt|All Files (*.*)|*|");
    dialog.SetTitle("Convert File");
    if (dialog.DoModal() != Zel::IDOK)
        return;
    const std::string path = dialog.GetPathName();
    // The result goes to a second path derived from the chosen one. A file converted without
    // failures gives no message; one that cannot be opened and one with failed lines have their
    // own.
    const FileConversionResult r = ConvertCoordinateFile(
        path, ConvertedFilePath(path), [this](double a, double b, double c) { return m_model->ConvertLine(a, b, c); });
    if (!r.opened)
        Zel::ShowMessage("The file cannot be converted: " + r.error, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    else if (r.failed > 0)
        Zel::ShowMessage(FormatString("%zu of %zu lines could not be converted; they read N/A in ", r.failed, r.lines) +
                             ConvertedFilePath(path),
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
}

// Combines the current control texts with the result texts of the model, so SaveReport and
// PrintReport calculate before they call it.
ReportData TestGeoParDialog::BuildReportData() const
{
    ReportData d;
    d.banner = "Velmo - ";
    d.banner += TAMSORA_COMPANY_NAME;
    d.banner += " - The Netherlands";
    d.dateTime = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString() + " " +
                 QTime::currentTime().toString("HH:mm:ss").toStdString();
    d.databasePath = m_doc.databasePath;
    d.unitName = Text(1139);
    d.applicationName = TAMSORA_PRODUCT_NAME;
    d.productName = TAMSORA_PRODUCT_NAME;
    d.companyName = TAMSORA_COMPANY_NAME;
    d.versionText = std::string(TAMSORA_PRODUCT_VERSION) + "." + TAMSORA_FILE_VERSION;
    d.predefinedKind = m_predefinedKind;
    if (m_predefinedKind != 0) {
        d.predefinedType = m_predefinedKind == 1   ? "U.S. State Plane Coordinate System"
                           : m_predefinedKind == 2 ? "Predefined Coordinate System (ZEL)"
                                                   : "Predefined Coordinate System (GML)";
        // Starts with no name, which stays when the catalogue does not load, does not contain the
        // id, or the kind is neither 1 nor 2.
        SetPredefinedSystem(d, nullptr, 0);
        // The name is handed over inside the lambda while the catalogue still exists; the
        // catalogues are locals of the branches below, and the entry is not used after them.
        const auto lookUp = [&](CPreDefCrdSys& catalogue, bool loaded) {
            if (const CCrdSysInfo* entry = loaded ? catalogue.FindCrdSys(m_predefinedId) : nullptr)
                SetPredefinedSystem(d, &entry->name, entry->code);
        };
        if (m_predefinedKind == 1) {
            CStatePlane catalogue;
            lookUp(catalogue, catalogue.LoadFromFile());
        } else if (m_predefinedKind == 2) {
            CPreDefined catalogue;
            lookUp(catalogue, catalogue.LoadFromFile());
        }
    }
    d.coordinateKind = m_model->EffectiveSourceKind();
    d.angleFormatText = Text(1137);
    d.angleUnitName = SurveyUnits::GetAngUnitName(1);
    const TestSideTexts& s = m_model->SourceTexts();
    const TestSideTexts& t = m_model->TargetTexts();
    // Filled by position, so the order must follow the members. The source coordinates come from
    // the edits, in the form that is visible; for the target they come straight from the
    // calculated texts.
    d.source = {m_model->SourceOnSurveyDatum(),
                Text(1122),
                s.option,
                Text(1140),
                Text(1142),
                Text(1017),
                m_model->SourceOnSurveyDatum() ? Text(1400) : Text(1403),
                Text(1125),
                Text(1126),
                Text(1127),
                m_model->SourceOnSurveyDatum() ? Text(1130) : Text(1133),
                m_model->SourceOnSurveyDatum() ? Text(1131) : Text(1134),
                m_model->SourceOnSurveyDatum() ? Text(1347) : Text(1141),
                s.scaleEasting,
                s.scaleNorthing,
                s.mwlm,
                s.convergence,
                s.convergenceAngle,
                Text(1342),
                Text(1343),
                Text(1344),
                s.reportLatA,
                s.reportLonA,
                s.reportLatB,
                s.reportLonB};
    d.target = {m_model->TargetOnSurveyDatum(),
                Text(1123),
                t.option,
                Text(1402),
                Text(1406),
                Text(1398),
                m_model->TargetOnSurveyDatum() ? Text(1399) : Text(1404),
                t.latitude,
                t.longitude,
                t.height,
                t.easting,
                t.northing,
                t.gridHeight,
                t.scaleEasting,
                t.scaleNorthing,
                t.mwlm,
                t.convergence,
                t.convergenceAngle,
                t.x,
                t.y,
                t.z,
                t.reportLatA,
                t.reportLonA,
                t.reportLatB,
                t.reportLonB};
    return d;
}

// The first save asks for a file and opens it; later ones append to the same file until the dialog
// closes. The inputs are read and calculated first, so that the record matches the fields.
void TestGeoParDialog::SaveReport()
{
    if (!ReadInputs(true))
        return;
    Calculate();
    if (!m_report.IsOpen()) {
        const QDate today = QDate::currentDate();
        // Month and day are padded to two digits, so reports of one template sort by day.
        const std::string proposed = FormatString("TestPoint %s %d%02d%02d", m_doc.GetTitleFromPath().c_str(),
                                                  today.year(), today.month(), today.day()) +
                                     ".htm";
        Zel::Controls::FileDialog dialog(false, "htm", proposed,
                                         Zel::Controls::OFN_HIDEREADONLY | Zel::Controls::OFN_OVERWRITEPROMPT,
                                         "HTML Files (*.htm)|*.htm|Text Files (*.txt)|*.txt|");
        dialog.SetTitle("Save to File");
        if (dialog.DoModal() != Zel::IDOK)
            return;
        const std::string path = dialog.GetPathName();
        // A file that cannot be opened ends the save here, and the next click asks for a name
        // again as long as no report is open.
        if (!m_report.Open(path)) {
            Zel::ShowMessage("Unable to save data in file " + path + ": " + m_report.LastError(), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            return;
        }
    }
    if (!m_report.Append(BuildReportData()))
        Zel::ShowMessage("Unable to save data in file " + m_report.Path() + ": " + m_report.LastError(), "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONWARNING);
    // Changes the button to its Append text after the first save.
    UpdateControls();
}

void TestGeoParDialog::PrintReport()
{
    if (!ReadInputs(true))
        return;
    Calculate();
    // Printing goes through the hidden HTML view: it is filled with the report of the current
    // point, kept out of sight and then printed.
    m_html->SetDocumentText(FillHtmlReport(BuildReportData(), true));
    m_html->hide();
    const ReportData d = BuildReportData();
    m_html->Print("print.htm", QString::fromStdString(d.productName), QString::fromStdString(d.versionText),
                  QString::fromStdString(d.companyName));
}

// Accepting, rejecting and closing the dialog all pass through done, so the report file is closed
// whichever way the dialog ends.
void TestGeoParDialog::done(int result)
{
    m_report.Close();
    QDialog::done(result);
}

}  // namespace Zel::GeodeticTools
