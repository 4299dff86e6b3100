/*
 * Runs the tide-station wizard: RunAttStationSheet builds a sheet around a fixed node item and a
 * shared model, and after Finish hands the node and the station item to its caller. User choices
 * go to the model, and showModel then redraws the widgets from it, so the page keeps no station
 * data itself. File changes arrive through PageChangeHandler, which posts them to the page's
 * thread. The watcher uses a handler owned by the page, so it is started in activate and stopped
 * on Back, on Finish and in the destructor.
 */
#include "survey-editors/AttStationPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "controls/common/MaskedLineEdit.h"
#include "document/FixedNodeHeights.h"
#include "document/DocumentContext.h"
#include "document/EditorContext.h"
#include "database/codesets/Units.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "foundation/text/LatLonFormat.h"
#include "survey-editors/GeneralSheet.h"

namespace Zel::SurveyEditors {

namespace {

using Zel::Controls::Leave;
using Zel::Tides::AttStationPageModel;

constexpr std::int32_t kUnitKindTide = 59;
constexpr std::int32_t kFixedNodeSize = 688;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A shown-only position edit with the geographic mask (format 0) of a latitude or longitude.
MaskedLineEdit* ShownPosition(QFormLayout* form, const QString& label, const char* name, bool latitude, bool precision)
{
    MaskedLineEdit* edit = NewCoordinateEdit(nullptr, name, latitude, precision);
    // The letter has to suit the axis, N for a latitude and E for a longitude, even for this zero
    // position shown until showModel sets the station's own.
    edit->SetCoordinate(DmsRecord{0, 0, 0.0f, latitude ? 'N' : 'E'});
    edit->setEnabled(false);
    form->addRow(label, edit);
    return edit;
}

QLineEdit* ShownOnly(QFormLayout* form, const QString& label, const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setEnabled(false);
    form->addRow(label, edit);
    return edit;
}

void SelectData(QComboBox* combo, std::int32_t data)
{
    // A negative code means no choice and takes the first entry without a search. An unknown code
    // also falls back to entry 0, and an empty list ends with no selection (-1).
    const int index = data < 0 ? 0 : combo->findData(data);
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

std::int32_t CurrentData(const QComboBox* combo)
{
    // Without a selection currentData().toInt() would give 0, which is the code of "Mean Sea
    // Level" in the level list; -1 keeps the two cases apart.
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

// Hands the watcher's call over to the page's thread.
class PageChangeHandler : public Zel::Tides::FileChangeEventHandler {
public:
    explicit PageChangeHandler(AttStationPage* page) : m_page(page) {}
    void OnFileChange() override
    {
        // The posted call runs later, when the page may already be gone. The QPointer is then null
        // and the call does nothing.
        QPointer<AttStationPage> page = m_page;
        QMetaObject::invokeMethod(
            m_page,
            [page] {
                if (page)
                    page->stationFileChanged();
            },
            Qt::QueuedConnection);
    }

private:
    AttStationPage* m_page;
};

}  // namespace

// Members are initialised in the order the header declares them. m_shared has to stay ahead of
// m_model, which refers to the object m_shared holds.
AttStationPage::AttStationPage(std::shared_ptr<AttStationPageModel> model, const ComboList& units, bool precision,
                               QWidget* parent, std::int32_t templateUnit)
    : WizardPage(kAttStationPage, "ATT Station", parent),
      m_shared(std::move(model)),
      m_model(*m_shared),
      m_templateUnit(templateUnit)
{
    setObjectName("attStationPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_station = new QComboBox;
    m_station->setObjectName("stationName");
    form->addRow("Station Name", m_station);
    m_number = ShownOnly(form, "Station ID", "stationId");
    m_unit = new QComboBox;
    m_unit->setObjectName("attUnit");
    form->addRow("ATT Unit", m_unit);
    m_level = new QComboBox;
    m_level->setObjectName("referenceLevel");
    form->addRow("Ref. Level", m_level);
    m_latitude = ShownPosition(form, "Latitude", "latitude", true, precision);
    m_longitude = ShownPosition(form, "Longitude", "longitude", false, precision);
    m_date = new QDateEdit;
    m_date->setObjectName("date");
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_date->setEnabled(false);
    form->addRow("Date", m_date);
    m_timeZone = ShownOnly(form, "Time Zone", "timeZone");
    m_comment = ShownOnly(form, "Comment", "comment");
    m_suffix = ShownOnly(form, "Suffix", "suffix");
    m_suffix->setMaxLength(1);
    m_suffix->setAlignment(Qt::AlignCenter);
    // Picking a station moves the fixed node to it: the page says so, and from where.
    m_positionNote = new QLabel;
    m_positionNote->setObjectName("positionNote");
    m_positionNote->setWordWrap(true);
    layout->addWidget(m_positionNote);

    layout->addWidget(new QLabel("Use the Tidewright to add, remove or edit stations."));
    layout->addWidget(new QLabel("Harmonic and Simplified ATT tide stations are stored in the following file:"));
    m_file = new QLineEdit;
    m_file->setObjectName("stationFile");
    // Read-only instead of disabled, so the path can still be selected and copied.
    m_file->setReadOnly(true);
    m_file->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_file);
    auto* edit = new QPushButton("Edit Tide Stations");
    edit->setObjectName("editTideStations");
    layout->addWidget(edit);

    // The unit and reference-level lists are sorted; the station list keeps the file's order.
    ComboList sorted = units;
    // units is const, so a copy is sorted. Entries with equal texts keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ComboItem& a, const ComboItem& b) { return a.text < b.text; });
    for (const ComboItem& u : sorted)
        m_unit->addItem(Q(u.text), u.data);
    // The codes do not follow the rows: row 0 carries 1 and row 1 carries 0. Read this list
    // through CurrentData, not through its index.
    m_level->addItem("Chart Datum", 1);
    m_level->addItem("Mean Sea Level", 0);

    m_handler = std::make_unique<PageChangeHandler>(this);
    // Connected after the lists are filled, because adding the first entry to an empty combo box
    // selects it and would send a choice to the model that nobody made.
    connect(m_unit, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        if (m_filling)
            return;
        m_model.ChooseUnit(CurrentData(m_unit));
        showModel();
    });
    connect(m_level, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        if (m_filling)
            return;
        m_model.ChooseReferenceLevel(CurrentData(m_level));
        showModel();
    });
    // The row number is passed on, not the station number. It fits the model because showModel
    // fills the list in the order of Entries.
    connect(m_station, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (!m_filling)
            stationChosen(index);
    });
    connect(edit, &QPushButton::clicked, this, &AttStationPage::editTideStations);
}

// The sheet shares the model, which can therefore outlive the page. Watching has to end here,
// before m_handler is destroyed with the other members.
AttStationPage::~AttStationPage() { m_model.StopWatching(); }

void AttStationPage::activate()
{
    m_model.Activate();
    // The page can be shown more than once, so an earlier watch ends before a new one begins.
    m_model.StopWatching();
    m_model.StartWatching(m_handler.get());
    m_filling = true;
    // There may be no record keeper. The unit then counts as -1, and the reference level stays as
    // the list has it.
    Zel::Tides::KeeperPtr keeper = m_model.RecordKeeper();
    // A record without a unit of the list (a new node) takes the template's unit, not the
    // list's first entry.
    const std::int32_t unit = keeper ? keeper->GetUnit() : -1;
    // The record's unit wins if the list has it, otherwise the template's unit is taken. If that
    // is missing from the list too, SelectData falls back to the first entry.
    SelectData(m_unit, unit >= 0 && m_unit->findData(unit) >= 0 ? unit : m_templateUnit);
    if (keeper)
        SelectData(m_level, keeper->GetReferenceLevel());
    m_filling = false;
    // m_filling kept the selections above from reaching the model, so it is told here what the two
    // lists now show. This has to come before showModel, which displays the model's state.
    m_model.SetListSelections(CurrentData(m_unit), CurrentData(m_level));
    showModel();
}

void AttStationPage::showModel()
{
    // Clearing and refilling the list emits index changes. Without the flag they would run
    // stationChosen, which calls showModel again and would replace the user's choice.
    m_filling = true;
    m_station->clear();
    for (const auto& entry : m_model.Entries())
        m_station->addItem(Q(entry.text), entry.number);
    m_station->setCurrentIndex(m_model.SelectedIndex());
    m_station->setEnabled(m_model.ListEnabled());
    m_filling = false;
    m_number->setText(QString::number(m_model.NumberValue()));
    m_suffix->setText(Q(m_model.SuffixText()));
    m_timeZone->setText(Q(m_model.TimeZoneText()));
    m_comment->setText(Q(m_model.CommentText()));
    m_latitude->SetCoordinate(m_model.Latitude());
    m_longitude->SetCoordinate(m_model.Longitude());
    int year = 0, month = 0, day = 0;
    if (m_model.Date().IsValid())
        m_model.Date().GetDate(year, month, day);
    // Without a valid date the three numbers stay 0. QDate(0, 0, 0) is not a valid date, so the
    // field shows its minimum instead.
    m_date->setDate(QDate(year, month, day).isValid() ? QDate(year, month, day) : m_date->minimumDate());
    m_file->setText(Q(m_model.FileText()));
    m_positionNote->setText(Q(m_model.PositionNote()));
    m_positionNote->setVisible(!m_positionNote->text().isEmpty());
    const auto buttons = m_model.WizardButtons();
    setWizardButtons(buttons.back, buttons.next, buttons.finish);
}

void AttStationPage::stationChosen(int index)
{
    m_model.ChooseStation(index);
    showModel();
}

void AttStationPage::stationFileChanged()
{
    // When the model reports nothing to reload, the widgets are left alone and an open selection
    // is not disturbed.
    if (m_model.ReloadStations())
        showModel();
}

void AttStationPage::editTideStations()
{
    m_model.EditTideStations();
    showModel();
}

namespace {

void TellNodeKept()
{
    Zel::ShowMessage("The tide station's position cannot be converted into grid coordinates of the template's "
                     "projection.\nThe fixed node keeps the position entered for it.",
                     "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
}

}  // namespace

// A failed conversion brings a warning but does not hold the user on the page; the move back
// happens either way.
Leave AttStationPage::back()
{
    m_model.StopWatching();
    if (!m_model.Back())
        TellNodeKept();
    return Leave::go();
}

// The result is true even after the warning, so the sheet can close with the fixed node at the
// position entered for it.
bool AttStationPage::finish()
{
    m_model.StopWatching();
    if (!m_model.Finish())
        TellNodeKept();
    return true;
}

AttStationSheet::AttStationSheet(const EditorContext& context, int mode, int index, int fixedNodeIndex,
                                 Zel::Tides::AttStationEnvironment environment, const FixedNodePageMaker& fixedNodePage,
                                 QWidget* parent)
    : WizardSheet(Mode::Wizard, parent)
{
    const TemplateModel& doc = context.model;
    setObjectName("attStationSheet");
    setTitleText("ATT Station");
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index. An index
    // outside the items means a new node.
    if (fixedNodeIndex >= 0 && static_cast<std::size_t>(fixedNodeIndex) < doc.items.size()) {
        m_fixedNode = std::make_unique<CItemData>(doc.items[static_cast<std::size_t>(fixedNodeIndex)]);
    } else {
        // A new node gets a zero-filled block of full record size, so the pages and the model find
        // a fixed node record just as in an existing item.
        m_fixedNode = std::make_unique<CItemData>(typeFixedNode);
        std::vector<std::uint8_t> node(static_cast<std::size_t>(kFixedNodeSize), 0);
        m_fixedNode->AddBlock(recFixedNode, node.data(), kFixedNodeSize);
    }
    m_model = std::make_shared<AttStationPageModel>(doc.items, index, mode, std::move(environment));
    // The model gets a plain pointer while the sheet keeps ownership, so the node must exist for
    // as long as the model works on it.
    m_model->SetFixedNode(m_fixedNode.get());
    // The maker may be empty or may return null; the sheet then starts with the station page. A
    // page it does return comes first, so Back on the station page leads to it.
    if (fixedNodePage)
        if (Zel::Controls::WizardPage* page = fixedNodePage(context, *m_fixedNode))
            addPage(page);
    addPage(new AttStationPage(m_model, context.unitContext.FillUnitCombo(kUnitKindTide),
                               context.unitContext.HighCoordinatePrecision(), nullptr,
                               LengthUnitFromFactor(doc.units.GetConvToMeters(), doc.units)));
}

}  // namespace Zel::SurveyEditors

namespace Zel::SurveyEditors {

// Null leaves the sheet with the station page alone.
Zel::Controls::WizardPage* QtSurveyItemEditors::MakeAttFixedNodePage(const EditorContext&, CItemData&)
{
    return nullptr;
}

void QtSurveyItemEditors::SetAttStationEnvironment(Zel::Tides::AttStationEnvironment environment)
{
    m_attEnvironment = std::make_shared<Zel::Tides::AttStationEnvironment>(std::move(environment));
}

Zel::Doc::AttStationEdit QtSurveyItemEditors::RunAttStationSheet(const EditorContext& context, int mode, int index,
                                                                 int fixedNodeIndex)
{
    Zel::Doc::AttStationEdit result;
    // A copy is taken, so the converter added below lasts for this run and does not end up in
    // m_attEnvironment.
    Zel::Tides::AttStationEnvironment environment =
        m_attEnvironment ? *m_attEnvironment : Zel::Tides::AttStationEnvironment::Default();
    // The document's chart datum gives a moved fixed node its grid coordinates.
    if (!environment.convertFixedNode) {
        // A converter set by the caller has priority. This one captures the geodesy pointer by
        // value because it is called long after this block has ended, and it reports success when
        // there is no chart datum to convert with.
        if (auto geodesy = context.surroundings.Host().geodesy)
            environment.convertFixedNode = [geodesy](std::uint8_t* record, std::int32_t length) {
                // Without a chart datum the node keeps its geographic position alone.
                if (!Zel::Doc::ConvertsFixedNodes(geodesy.get()))
                    return true;
                // The length is signed: -1 cast to size_t would become an enormous size, so
                // anything not above 0 is refused first.
                return length > 0 && geodesy->ConvertFixedNode(record, static_cast<std::size_t>(length));
            };
    }
    AttStationSheet sheet(context, mode, index, fixedNodeIndex, std::move(environment),
                          [this](const EditorContext& c, CItemData& node) { return MakeAttFixedNodePage(c, node); });
    sheet.exec();
    if (sheet.finished()) {
        result.end = Zel::Doc::EditorEnd::Finish;
        // Ownership of the node moves into the result, but the object itself stays where it is, so
        // the model's pointer to it still holds when TakeItem runs next.
        result.fixedNode = sheet.takeFixedNode();
        result.station = sheet.model().TakeItem();
    }
    return result;
}

}  // namespace Zel::SurveyEditors
