/*
 * Edits one velocity-profile item: its header in entry fields, its depth and velocity pairs
 * through the item model, with a chart beside them. Add, Edit, Remove and Import change the model
 * and then call FillList, which rebuilds the table, chart labels and button states from it. Header
 * fields stay in the widgets until Apply checks them and passes them to the model. Pair entry and
 * import go through replaceable callbacks; without a pair editor the small pair dialog is used.
 * The test dialog works on its own copy of the pairs.
 */
#include "soundvelocity-editors/VelocityProfileDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <cmath>

#include "controls/common/MaskedLineEdit.h"
#include "foundation/text/LatLonFormat.h"

namespace Zel::Svp::ui {

namespace {

// Paints the pairs as a white line with red crosses. It reads the model at each repaint, so after
// a change update() is enough; fewer than two pairs draw nothing.
class ChartArea : public QWidget {
public:
    explicit ChartArea(CVelocityProfileItemModel& model) : m_model(model) { setMinimumSize(160, 200); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const std::vector<ProfilePair> pairs = m_model.Pairs();
        if (pairs.size() < 2)
            return;
        QPainter painter(this);
        QRect area = rect().adjusted(5, 5, -5, -5);
        painter.fillRect(area, QColor(0, 64, 128));
        area.adjust(5, 5, -5, -5);
        const QRect window = CDiaVelocityProfile::ChartWindow(pairs);
        // Truncates to hundredths just as ChartWindow does, so the lowest velocity falls exactly
        // on the left edge. With velocities from 1480 to 1500 the window starts at 148000 and is
        // 2000 wide; 1490 gives 1000 / 2000, the middle.
        auto map = [&](const ProfilePair& p) {
            const double x = (static_cast<int>(p.velocity * 100) - window.x()) / static_cast<double>(window.width());
            const double y = (static_cast<int>(p.depth * 100) - window.y()) / static_cast<double>(window.height());
            return QPointF(area.left() + x * area.width(), area.top() + y * area.height());
        };
        QPointF previous;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const QPointF point = map(pairs[i]);
            if (i > 0) {
                painter.setPen(Qt::white);
                painter.drawLine(previous, point);
            }
            painter.setPen(Qt::red);
            painter.drawLine(point + QPointF(-2, 0), point + QPointF(2, 0));
            painter.drawLine(point + QPointF(0, -2), point + QPointF(0, 2));
            previous = point;
        }
    }

private:
    CVelocityProfileItemModel& m_model;
};

}  // namespace

// Returns the window in hundredths of the pairs' units. Velocity limits are searched over the
// pairs, but depth limits come from the first and last pair, so the pairs have to be in order of
// increasing depth.
QRect CDiaVelocityProfile::ChartWindow(const std::vector<ProfilePair>& pairs)
{
    if (pairs.empty())
        return QRect(0, 0, 1, 1);
    double low = pairs.front().velocity;
    double high = low;
    for (const ProfilePair& p : pairs) {
        low = std::min(low, p.velocity);
        high = std::max(high, p.velocity);
    }
    const double top = pairs.front().depth;
    const double bottom = pairs.back().depth;
    // Width and height are at least 1 because the chart divides by them: pairs all at velocity
    // 1500 would otherwise give a width of 0.
    return QRect(static_cast<int>(low * 100), static_cast<int>(top * 100),
                 std::max(1, static_cast<int>((high - low) * 100)),
                 std::max(1, static_cast<int>((bottom - top) * 100)));
}

// The model is bound to the same item the header is read from. The item is held by reference and
// must outlive the dialog.
CDiaVelocityProfile::CDiaVelocityProfile(CItemData& item, IPrompt& prompt, const std::string& depthUnit,
                                         QWidget* parent)
    : EntryDialog(parent), m_item(item), m_prompt(prompt), m_model(item)
{
    setObjectName("velocityProfile");
    setWindowTitle("Sound Velocity Profile Definition");
    const ProfileHeader h = ProfileHeader::Of(item);
    // Masked date and time: what is typed is stored, or refused naming the field.
    m_date = new MaskedLineEdit;
    m_date->setObjectName("date");
    m_time = new MaskedLineEdit;
    m_time->setObjectName("time");
    for (int pass = 0; pass < 2; ++pass) {  // the values show once the edits have their masks
        MaskedDate date{h.year, h.month, h.day};
        ExchangeMaskedDate(Exchange::Load, m_date, date);
        MaskedTime time{h.hour, h.minute, 0, 0};
        ExchangeMaskedTime(Exchange::Load, m_time, time);
        m_date->SetMask({}, false);
        m_time->SetMask({}, false);
    }
    m_latitude = new MaskedLineEdit;
    m_latitude->setObjectName("latitude");
    m_longitude = new MaskedLineEdit;
    m_longitude->setObjectName("longitude");
    // Gives both coordinate edits a mask and loads the stored angles, so the edits must exist by
    // now.
    SetCoordinateFormat(0);
    auto spin = [](const char* name, double value) {
        auto* s = new QDoubleSpinBox;
        s->setObjectName(name);
        s->setDecimals(3);
        s->setRange(0.0, 1e6);
        s->setValue(value);
        return s;
    };
    // A stored SD of 0 shows the default a-priori values.
    m_sdDepth = spin("sdDepth", h.sdDepth > 0 ? h.sdDepth : 0.1);
    m_sdVelocity = spin("sdVelocity", h.sdVelocity > 0 ? h.sdVelocity : 0.5);
    m_useInterval = new QCheckBox("Import at Depth Interval:");
    m_useInterval->setObjectName("useInterval");
    m_interval = spin("interval", 1.0);
    // Matches the unticked check box, since toggled fires only on a change.
    m_interval->setEnabled(false);
    connect(m_useInterval, &QCheckBox::toggled, m_interval, &QWidget::setEnabled);
    m_list = new QTableWidget(0, 2);
    m_list->setObjectName("pairs");
    m_list->setHorizontalHeaderLabels({"Depth", "Velocity"});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_chart = new ChartArea(m_model);
    m_chart->setObjectName("chart");
    // This order is the index order FillList writes to: top depth, bottom depth, low velocity,
    // high velocity.
    const char* const labelNames[4] = {"topDepth", "bottomDepth", "lowVelocity", "highVelocity"};
    const char* const labelTexts[4] = {"0.0", "1500.0", "1400", "1500"};
    for (int i = 0; i < 4; ++i) {
        m_chartLabels[i] = new QLabel(labelTexts[i]);
        m_chartLabels[i]->setObjectName(labelNames[i]);
    }
    m_depthUnit = depthUnit;
    m_chartDepthUnit = new QLabel(QString::fromStdString(depthUnit));
    m_chartVelocityUnit = new QLabel(QString::fromStdString(depthUnit + "/s"));
    m_sdDepthUnit = new QLabel(QString::fromStdString(depthUnit));
    m_sdVelocityUnit = new QLabel(QString::fromStdString(depthUnit + "/s"));
    // Lets eventFilter see Insert, Delete and F6 while the list has the focus.
    m_list->installEventFilter(this);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CDiaVelocityProfile::UpdateButtons);
    // The cells are read-only, so a double click opens the pair dialog instead; the lambda drops
    // the row and column the signal carries.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { Edit(); });

    auto* form = new QFormLayout;
    form->addRow("Latitude:", m_latitude);
    form->addRow("Longitude:", m_longitude);
    form->addRow("Da&te:", m_date);
    form->addRow("Ti&me:", m_time);
    auto withUnit = [](QWidget* edit, QLabel* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(unit);
        return row;
    };
    form->addRow("SD &Depth:", withUnit(m_sdDepth, m_sdDepthUnit));
    form->addRow("SD &Velocity:", withUnit(m_sdVelocity, m_sdVelocityUnit));
    form->addRow(m_useInterval, m_interval);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, void (CDiaVelocityProfile::*)()> commands[] = {
        {"&Edit...", &CDiaVelocityProfile::Edit},
        {"&Remove", &CDiaVelocityProfile::Remove},
        {"&Add...", &CDiaVelocityProfile::Add},
        {"&Import...", &CDiaVelocityProfile::Import}};
    // The object name is the button text without mnemonic and dots, so "&Edit..." becomes "Edit".
    // Comparing the slot pointer picks out the two buttons that UpdateButtons switches later.
    for (const auto& [text, slot] : commands) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString(text).remove('&').remove("..."));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        if (slot == &CDiaVelocityProfile::Edit)
            m_edit = b;
        else if (slot == &CDiaVelocityProfile::Remove)
            m_remove = b;
    }
    auto* test = new QPushButton("Test...");
    test->setObjectName("Test");
    connect(test, &QPushButton::clicked, this, &CDiaVelocityProfile::Test);
    buttons->addWidget(test);
    // The chart with its depth labels on the left and velocity labels below.
    auto* chartBox = new QGridLayout;
    chartBox->addWidget(m_chartLabels[0], 0, 0, Qt::AlignTop | Qt::AlignRight);
    chartBox->addWidget(m_chartDepthUnit, 1, 0, Qt::AlignRight);
    chartBox->addWidget(m_chartLabels[1], 2, 0, Qt::AlignBottom | Qt::AlignRight);
    // Spans the three rows and columns the labels sit around; the stretch on row 1 and column 2
    // keeps the limit labels at the chart's corners.
    chartBox->addWidget(m_chart, 0, 1, 3, 3);
    chartBox->addWidget(m_chartLabels[2], 3, 1, Qt::AlignLeft);
    chartBox->addWidget(m_chartVelocityUnit, 3, 2, Qt::AlignHCenter);
    chartBox->addWidget(m_chartLabels[3], 3, 3, Qt::AlignRight);
    chartBox->setRowStretch(1, 1);
    chartBox->setColumnStretch(2, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK goes through Apply, which calls accept() itself, so refused input leaves the dialog open.
    connect(box, &QDialogButtonBox::accepted, this, [this] { Apply(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(m_list, 1);
    left->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(chartBox, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(box);
    // Has to follow the button loop: FillList ends in UpdateButtons, which uses m_edit and
    // m_remove, and those pointers have no value before the loop sets them.
    FillList();
    UpdateButtons();
}

// Renames the unit labels and converts the defaults to the survey unit. Call it before the user
// types: an SD stored as 0 has its field set again here.
void CDiaVelocityProfile::SetUnits(const Zel::SurveyUnits& units)
{
    m_depthUnit = units.GetUnitAbbr();
    for (QLabel* l : {m_chartDepthUnit, m_sdDepthUnit})
        l->setText(QString::fromStdString(m_depthUnit));
    for (QLabel* l : {m_chartVelocityUnit, m_sdVelocityUnit})
        l->setText(QString::fromStdString(m_depthUnit + "/s"));
    // Divides by metres per unit: with 0.3048 the reference becomes about 4872.05 units per
    // second.
    m_referenceVelocity = 1485.0 / units.GetConvToMeters();
    const ProfileHeader h = ProfileHeader::Of(m_item);
    const ProfilePair sd = CVelocityProfileItemModel::DefaultSds(units);
    // Tests the stored value and not the field, which already shows the constructor's default. The
    // negated form also takes NaN as unset.
    if (!(h.sdDepth > 0.0f))
        m_sdDepth->setValue(sd.depth);
    if (!(h.sdVelocity > 0.0f))
        m_sdVelocity->setValue(sd.velocity);
}

// Reloads both angles from the item, so text typed but not yet applied is replaced. The mask is
// set before the coordinate, so that the value goes into the new format.
void CDiaVelocityProfile::SetCoordinateFormat(int code)
{
    const ProfileHeader h = ProfileHeader::Of(m_item);
    for (const auto& [edit, angle, latitude] :
         {std::tuple{m_latitude, h.latitude, true}, std::tuple{m_longitude, h.longitude, false}}) {
        edit->engine().setKind(MaskKind::Coordinate);
        edit->SetMaskWithFormat(QString::fromStdString(GetLatLongFormatMask(code, latitude, false)), code, false);
        edit->SetCoordinate(DmsRecord{angle.degrees, angle.minutes, angle.seconds, angle.hemisphere});
    }
}

void CDiaVelocityProfile::SetDepthInterval(double interval) { m_interval->setValue(interval); }

void CDiaVelocityProfile::Test()
{
    CDiaVelocityProfileTest dialog(m_model.Pairs(), m_referenceVelocity, this);
    dialog.exec();
}

void CDiaVelocityProfile::UpdateButtons()
{
    const bool selected = !m_list->selectionModel()->selectedRows().isEmpty();
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
}

bool CDiaVelocityProfile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        // Returning true ends the event here, so the table does not handle the key as well; other
        // keys go on to the base class.
        case Qt::Key_Insert: Add(); return true;
        case Qt::Key_Delete: Remove(); return true;
        case Qt::Key_F6: Test(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

double CDiaVelocityProfile::DepthInterval() const { return m_interval->value(); }

// Table rows and model pairs have to share one order, because Edit and Remove hand the row number
// to the model as the pair's index.
void CDiaVelocityProfile::FillList()
{
    const auto rows = m_model.ListRows();
    // Drops surplus rows; setItem below takes ownership of the new cell and deletes the one it
    // replaces.
    m_list->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(c == 0 ? rows[i].first : rows[i].second));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(static_cast<int>(i), c, cell);
        }
    }
    // The result may hold at most four entries, the size of m_chartLabels; a shorter one leaves
    // the remaining texts as they were.
    const std::vector<std::string> labels = CVelocityProfileItemModel::ChartLabels(m_model.Pairs());
    for (size_t i = 0; i < labels.size(); ++i)
        m_chartLabels[i]->setText(QString::fromStdString(labels[i]));
    m_chart->update();
    UpdateButtons();
}

void CDiaVelocityProfile::Add()
{
    const auto selected = m_list->selectionModel()->selectedRows();
    // Row -1 stands for no selection. The proposal is a local pair that reaches the model only
    // once the user has confirmed it.
    ProfilePair pair = m_model.AddProposal(selected.isEmpty() ? -1 : selected.front().row(), DepthInterval());
    if (!EditPair(pair))
        return;
    m_model.AddPair(pair);
    FillList();
}

void CDiaVelocityProfile::Edit()
{
    const int row = m_list->currentRow();
    // currentRow is -1 when there is no current cell, for instance in an empty list, hence the
    // check before it is used as an index.
    if (row < 0 || row >= static_cast<int>(m_model.Pairs().size()))
        return;
    // A copy, so a cancelled edit leaves the model alone.
    ProfilePair pair = m_model.Pairs()[static_cast<size_t>(row)];
    if (!EditPair(pair))
        return;
    m_model.EditPair(row, pair);
    FillList();
}

void CDiaVelocityProfile::Remove()
{
    // Row numbers are gathered before the model changes, since FillList rebuilds the table. The
    // Delete key can get here without a selection, and the model is then handed an empty vector.
    std::vector<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    m_model.RemovePairs(rows);
    FillList();
}

// Settles the latitude first, because the importer may ask for it through ImportLatitude while it
// runs. The profile goes to the model only after the importer has returned true, and the list is
// refilled only if ImportProfile reports success.
void CDiaVelocityProfile::Import()
{
    // The latitude typed, when it is one; OK refuses a text that is none, the import takes the stored one then.
    const ProfileAngle stored = ProfileHeader::Of(m_item).latitude;
    DmsRecord read{stored.degrees, stored.minutes, stored.seconds, stored.hemisphere};
    const MaskedEditEngine& typed = m_latitude->current();
    // Reads into a separate record, so a failed read cannot leave a half-filled one in place of
    // the stored latitude.
    if (DmsRecord value; typed.Refusal().empty() && typed.GetCoordinate(value))
        read = value;
    // 52 degrees 30 minutes 36 seconds gives 52 + 0.5 + 0.01 = 52.51, and -52.51 with hemisphere
    // S.
    m_importLatitude = read.degrees + read.minutes / 60.0 + read.seconds / 3600.0;
    if (read.hemisphere == 'S')
        m_importLatitude = -m_importLatitude;
    CVelocityProfile profile;
    if (!m_importer || !m_importer(profile))
        return;
    if (m_model.ImportProfile(profile, m_prompt))
        FillList();
}

// Checks in order and stops at the first failure with the dialog still open. The fields are
// collected in a local header, so the model sees nothing until the last field has been read.
bool CDiaVelocityProfile::Apply()
{
    // Starting from the stored header carries over whatever it holds beyond the fields edited
    // here.
    ProfileHeader h = ProfileHeader::Of(m_item);
    MaskedDate date{h.year, h.month, h.day};
    MaskedTime time{h.hour, h.minute, 0, 0};
    // The time is not looked at when the date is refused, so the user deals with one problem at a
    // time.
    if (!ExchangeMaskedDate(Exchange::Save, m_date, date) || !ExchangeMaskedTime(Exchange::Save, m_time, time))
        return false;
    h.year = date.year;
    h.month = date.month;
    h.day = date.day;
    h.hour = time.hours;
    h.minute = time.minutes;
    // The pairs carry pointers into h, so the assignment through angle changes the header itself
    // and not a copy in the list.
    for (const auto& [edit, angle] : {std::pair{m_latitude, &h.latitude}, std::pair{m_longitude, &h.longitude}}) {
        DmsRecord read{angle->degrees, angle->minutes, angle->seconds, angle->hemisphere};
        if (!ExchangeMaskedGeoCoordinate(Exchange::Save, edit, read))
            return false;
        *angle = ProfileAngle{read.degrees, read.minutes, read.seconds, read.hemisphere};
    }
    h.sdDepth = static_cast<float>(m_sdDepth->value());
    h.sdVelocity = static_cast<float>(m_sdVelocity->value());
    // An empty string means accepted; otherwise it is the message to show.
    const std::string refused = m_model.ApplyHeader(h);
    if (!refused.empty()) {
        m_prompt.Show(refused, "Sound Velocity Profile Definition", MB_OK | MB_ICONWARNING);
        // Focus goes to the first field that fits: SDs of 0.1 and 0 select the velocity SD, and
        // with both above 0 the date is taken as the cause. The SD fields start at 0.0, so a 0 can
        // be entered.
        QWidget* offending = !(h.sdDepth > 0.0f)      ? static_cast<QWidget*>(m_sdDepth)
                             : !(h.sdVelocity > 0.0f) ? static_cast<QWidget*>(m_sdVelocity)
                                                      : m_date;
        offending->setFocus();
        return false;
    }
    accept();
    return true;
}

// A pair editor set from outside replaces the dialog under the same terms: it changes the pair in
// place and returns true on confirmation.
bool CDiaVelocityProfile::EditPair(ProfilePair& pair)
{
    if (m_pairEditor)
        return m_pairEditor(pair);
    CDiaVelocityProfileEdit dialog(pair, m_depthUnit, this);
    return dialog.exec() == QDialog::Accepted;
}

// Keeps a reference to the caller's pair, which must stay alive until the dialog has closed.
CDiaVelocityProfileEdit::CDiaVelocityProfileEdit(ProfilePair& pair, const std::string& unitName, QWidget* parent)
    : EntryDialog(parent), m_pair(pair)
{
    setObjectName("velocityProfileEdit");
    setWindowTitle("Edit Sound Velocity Profile");
    auto spin = [](const char* name, double value) {
        auto* s = new QDoubleSpinBox;
        s->setObjectName(name);
        // Decimals and range go before the value, which is rounded and clamped to those in force:
        // under the default upper limit of 99.99 a velocity of 1500 would be cut.
        s->setDecimals(3);
        s->setRange(-1e7, 1e7);
        s->setValue(value);
        return s;
    };
    m_depth = spin("depth", pair.depth);
    m_velocity = spin("velocity", pair.velocity);
    auto* form = new QFormLayout(this);
    auto row = [](QWidget* edit, const std::string& unit) {
        auto* r = new QHBoxLayout;
        r->addWidget(edit, 1);
        r->addWidget(new QLabel(QString::fromStdString(unit)));
        return r;
    };
    form->addRow("&Depth:", row(m_depth, unitName));
    form->addRow("&Velocity:", row(m_velocity, unitName + " / Second"));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &CDiaVelocityProfileEdit::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(box);
}

// The pair is written only here, before the dialog closes; Cancel goes to reject and leaves it as
// it was.
void CDiaVelocityProfileEdit::accept()
{
    m_pair.depth = m_depth->value();
    m_pair.velocity = m_velocity->value();
    QDialog::accept();
}

// Copies the pairs, so later calculations do not depend on the vector passed in.
CDiaVelocityProfileTest::CDiaVelocityProfileTest(const std::vector<ProfilePair>& pairs, double referenceVelocity,
                                                 QWidget* parent)
    : QDialog(parent), m_pairs(pairs), m_reference(referenceVelocity)
{
    setObjectName("velocityProfileTest");
    setWindowTitle("Test Sound Velocity Profile");
    auto spin = [](const char* name, double value, int decimals) {
        auto* s = new QDoubleSpinBox;
        s->setObjectName(name);
        s->setDecimals(decimals);
        s->setRange(-1e6, 1e6);
        s->setValue(value);
        return s;
    };
    m_transducer = spin("transducerDepth", 1.2, 3);
    m_angle = spin("launchAngle", 30.0, 3);
    // Five decimals because the times are short: at 1485 m/s a step of 0.001 s is about 1.5 m of
    // path, a step of 0.00001 s about 1.5 cm.
    m_time = spin("travelTime", 0.03, 5);
    auto label = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(name);
        return l;
    };
    m_ux = label("uncorrectedX");
    m_uz = label("uncorrectedZ");
    m_cx = label("correctedX");
    m_cz = label("correctedZ");
    auto* form = new QFormLayout(this);
    form->addRow("Transducer depth:", m_transducer);
    form->addRow("Launch angle (off Nadir):", m_angle);
    form->addRow("Travel time (One way):", m_time);
    form->addRow("Uncorrected X:", m_ux);
    form->addRow("Z:", m_uz);
    form->addRow("Corrected X:", m_cx);
    form->addRow("Z:", m_cz);
    // Without pairs the corrected results and their captions are greyed. labelForField can find
    // the captions only after the rows have been added.
    for (QWidget* w : {static_cast<QWidget*>(m_cx), static_cast<QWidget*>(m_cz), form->labelForField(m_cx),
                       form->labelForField(m_cz)})
        w->setEnabled(!pairs.empty());
    auto* recalculate = new QPushButton("&Re-calculate");
    recalculate->setObjectName("recalculate");
    connect(recalculate, &QPushButton::clicked, this, &CDiaVelocityProfileTest::Recalculate);
    form->addRow(recalculate);
    // Shows results for the initial values; the inputs and result labels it uses exist by now.
    Recalculate();
}

// Runs from the constructor and on the button, so after a changed input the old results stay until
// the button is pressed.
void CDiaVelocityProfileTest::Recalculate()
{
    const ProfileTestResult r =
        TestProfile(m_pairs, m_reference, m_transducer->value(), m_angle->value(), m_time->value());
    m_ux->setText(QString::fromStdString(r.uncorrectedX));
    m_uz->setText(QString::fromStdString(r.uncorrectedZ));
    m_cx->setText(QString::fromStdString(r.correctedX));
    m_cz->setText(QString::fromStdString(r.correctedZ));
}

}  // namespace Zel::Svp::ui
