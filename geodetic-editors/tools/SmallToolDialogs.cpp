/*
 * Builds and runs the epoch, rotation, resolution, UTC correction and line database dialogs, with
 * the arithmetic and lookups left to model classes. The two converters hold a working model and
 * follow one path: text is read and range-checked into the model, the model converts, and Show
 * writes the model back to the edits. Where the code itself moves a control that has a change
 * handler, it blocks that control's signals or connects the handler afterwards, so that a
 * half-updated state does not trigger another conversion. Results stay in the dialog until the
 * caller asks for them after it closes.
 */
#include "geodetic-editors/tools/SmallToolDialogs.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controls/common/Labels.h"
#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "foundation/text/TextFormats.h"
#include "foundation/text/Utc2GpsTable.h"
#include "foundation/text/ZelTime.h"
#include "geodetic-editors/tools/HeightReferenceControls.h"
#include "platform/Prompt.h"

namespace Zel::GeodeticTools {

namespace {

QPushButton* Button(const QString& text, int id, QWidget* parent) { return Named(new QPushButton(text, parent), id); }

// A number typed in an edit; false (with a warning) when it is not one or lies outside the range.
bool ReadNumber(QLineEdit* edit, double low, double high, double& value)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (!ok || v < low || v > high) {
        Zel::ShowMessage(Zel::Controls::FieldMessage(edit, Zel::Controls::RealRangeMessage(low, high)), "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONWARNING);
        // The message box took the focus. The edit gets it back with its text selected, so that
        // the next typing replaces the refused entry.
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // Written on success alone: after a refusal the caller's variable still holds what it had
    // before the call.
    value = v;
    return true;
}

QDate ToQDate(const CalendarDate& d) { return QDate(d.year, d.month, d.day); }
CalendarDate FromQDate(const QDate& d) { return {d.year(), d.month(), d.day()}; }

}  // namespace

// ---- Reference epoch ----------------------------------------------------------

ReferenceEpochDialog::ReferenceEpochDialog(double storedEpoch, int resolutionGeo, QWidget* parent)
    : EntryDialog(parent), m_resolution(resolutionGeo)
{
    setWindowTitle("Convert Reference Epoch");
    m_model.Load(storedEpoch);
    auto* layout = new QGridLayout(this);
    auto* dateGroup = new QGroupBox("Reference Date", this);
    auto* dateLayout = new QVBoxLayout(dateGroup);
    m_date = Named(new QDateEdit(dateGroup), 1589);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_date->setCalendarPopup(true);
    dateLayout->addWidget(m_date);
    auto* yearGroup = new QGroupBox("Reference Year", this);
    auto* yearLayout = new QVBoxLayout(yearGroup);
    m_year = Named(new QLineEdit(yearGroup), 1114);
    yearLayout->addWidget(m_year);
    auto* toYear = Button(">>", 1124, this);
    auto* toDate = Button("<<", 1051, this);
    auto* today = Button("&Today", 1517, this);
    auto* close = Button("Close", 1, this);
    today->setDefault(true);
    layout->addWidget(dateGroup, 0, 0, 2, 1);
    layout->addWidget(toYear, 0, 1);
    layout->addWidget(toDate, 1, 1);
    layout->addWidget(yearGroup, 0, 2, 2, 1);
    layout->addWidget(today, 2, 0);
    layout->addWidget(close, 2, 2);
    connect(toYear, &QPushButton::clicked, this, &ReferenceEpochDialog::DateToYear);
    connect(toDate, &QPushButton::clicked, this, &ReferenceEpochDialog::YearToDate);
    connect(today, &QPushButton::clicked, this, &ReferenceEpochDialog::Today);
    // Close takes the typed year into the model first, because a typed year reaches the model
    // nowhere else except through the << button. A refused year keeps the dialog open.
    connect(close, &QPushButton::clicked, this, [this] {
        if (ReadYear())
            accept();
    });
    // Picking a date converts at once, without the >> button. For this reason code that sets
    // m_date from the model has to block the edit's signals if the year must stay as it is.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { DateToYear(); });
    Show();
    m_date->setDate(ToQDate(m_model.Date()));
}

// False means that the message has been shown and the model still holds its previous year, so
// callers simply return.
bool ReferenceEpochDialog::ReadYear()
{
    double year = 0.0;
    if (!ReadNumber(m_year, ReferenceEpochModel::kMinimumYear, ReferenceEpochModel::kMaximumYear, year))
        return false;
    m_model.SetYear(year);
    return true;
}

// Writes the year edit alone. The date edit is left to the callers, because setting it here would
// emit dateChanged and lead back into DateToYear.
void ReferenceEpochDialog::Show() { m_year->setText(QString::fromStdString(m_model.YearText(m_resolution))); }

// Also the handler of dateChanged, so it reads the date edit but does not set it.
void ReferenceEpochDialog::DateToYear()
{
    m_model.SetDate(FromQDate(m_date->date()));
    m_model.DateToYear();
    Show();
}

void ReferenceEpochDialog::YearToDate()
{
    if (!ReadYear())
        return;
    m_model.YearToDate();
    // Without the block, setDate would emit dateChanged and run DateToYear. The year just typed
    // would then be replaced by one worked out again from the calendar date, which has no part of
    // a day.
    const QSignalBlocker block(m_date);
    m_date->setDate(ToQDate(m_model.Date()));
    Show();
}

void ReferenceEpochDialog::Today()
{
    int y = 0, m = 0, d = 0;
    CZELTime::TodayNoonUtc().GetDate(y, m, d);
    m_model.Today({y, m, d});
    // The model has its date and year already; the block keeps DateToYear from running a second
    // time when the edit follows.
    const QSignalBlocker block(m_date);
    m_date->setDate(QDate(y, m, d));
    Show();
}

// ---- Rotation angles ---------------------------------------------------------------

RotationAnglesDialog::RotationAnglesDialog(const RotationAnglesModel& start, int resolutionAngle, QWidget* parent)
    : EntryDialog(parent), m_model(start), m_resolution(resolutionAngle)
{
    setWindowTitle("Convert Rotation Angles");
    auto* layout = new QGridLayout(this);
    // Builds one half of the dialog and hands the combo and the three edits back through the
    // reference parameters. The item data of an order equals its index in the list, which lets
    // other methods use currentData for reading and setCurrentIndex for writing.
    const auto side = [this](const QString& title, int orderId, std::array<int, 3> ids, bool readOnly,
                             QComboBox*& order, std::array<QLineEdit*, 3>& edits) {
        auto* group = new QGroupBox(title, this);
        auto* g = new QGridLayout(group);
        order = Named(new QComboBox(group), orderId);
        for (std::size_t i = 0; i < kRotationOrderNames.size(); ++i)
            order->addItem(kRotationOrderNames[i], static_cast<int>(i));
        g->addWidget(new QLabel("Type:", group), 0, 0);
        g->addWidget(order, 0, 1);
        // The position in this list fixes the meaning of the edits arrays: 0 roll, 1 pitch, 2
        // heading. ReadInputs and Show rely on it, and the ids passed in below follow the same
        // order.
        const char* labels[] = {"&Roll:", "&Pitch:", "&Heading:"};
        for (std::size_t i = 0; i < 3; ++i) {
            edits[i] = Named(new QLineEdit(group), ids[i]);
            edits[i]->setReadOnly(readOnly);
            g->addWidget(new QLabel(readOnly ? QString(labels[i]).remove('&') : QString(labels[i]), group),
                         static_cast<int>(i) + 1, 0);
            g->addWidget(edits[i], static_cast<int>(i) + 1, 1);
            g->addWidget(new QLabel(QString::fromUtf8("\xC2\xB0"), group), static_cast<int>(i) + 1, 2);
        }
        return group;
    };
    layout->addWidget(side("Input Rotation Angles", 1100, {1177, 1178, 1176}, false, m_inputOrder, m_input), 0, 0, 3,
                      1);
    layout->addWidget(side("Output Rotation Angles", 1101, {1348, 1349, 1350}, true, m_outputOrder, m_output), 0, 2, 3,
                      1);
    auto* convert = Button("&Convert", 1124, this);
    auto* swap = Button("<<", 1051, this);
    auto* close = Button("Close", 1, this);
    convert->setDefault(true);
    layout->addWidget(convert, 0, 1);
    layout->addWidget(swap, 1, 1);
    layout->addWidget(close, 3, 2);
    connect(convert, &QPushButton::clicked, this, &RotationAnglesDialog::ConvertClicked);
    connect(swap, &QPushButton::clicked, this, &RotationAnglesDialog::SwapClicked);
    // Close refuses as long as an input is out of range, so that the model the caller reads
    // afterwards holds the angles shown in the input edits.
    connect(close, &QPushButton::clicked, this, [this] {
        if (ReadInputs())
            accept();
    });
    // Converts from the angles held in the model, not from the edits. An edit that loses the focus
    // has already passed its text on through editingFinished; Show then writes the model's angles
    // over the input edits.
    const auto orderChanged = [this] {
        if (m_inputOrder->currentIndex() < 0 || m_outputOrder->currentIndex() < 0)
            return;
        m_model.inputOrder = m_inputOrder->currentData().toInt();
        m_model.outputOrder = m_outputOrder->currentData().toInt();
        m_model.Convert();
        Show();
    };
    // The orders serve as combo indexes just below, so the ones handed in by the caller go through
    // CheckedOrder first.
    m_model.inputOrder = RotationAnglesModel::CheckedOrder(m_model.inputOrder);
    m_model.outputOrder = RotationAnglesModel::CheckedOrder(m_model.outputOrder);
    m_inputOrder->setCurrentIndex(m_model.inputOrder);
    m_outputOrder->setCurrentIndex(m_model.outputOrder);
    m_model.Convert();
    Show();
    // Connected after the first conversion. Filling a combo and setting its index also change the
    // current index, and orderChanged would then copy a half-set pair of orders into the model.
    connect(m_inputOrder, &QComboBox::currentIndexChanged, this, orderChanged);
    connect(m_outputOrder, &QComboBox::currentIndexChanged, this, orderChanged);
    for (QLineEdit* e : m_input)
        connect(e, &QLineEdit::editingFinished, this, &RotationAnglesDialog::ConvertClicked);
}

// Reads all three angles into locals before it touches the model, so a refusal at the heading does
// not leave a new roll beside an old pitch. The checks stop at the first refused field, which
// gives one message at a time.
bool RotationAnglesDialog::ReadInputs()
{
    double roll = 0.0, pitch = 0.0, heading = 0.0;
    // The angle of the order's middle rotation within -90 to 90.
    const int middle = RotationAnglesModel::MiddleAngle(m_inputOrder->currentData().toInt());
    // The middle angle is 0 for roll and 1 for pitch; another value leaves both at 180. With pitch
    // in the middle, a pitch of 100 is refused while a roll of 100 is taken. The heading accepts
    // -180 to 360, so both -90 and 270 can be typed.
    const double rollLimit = middle == 0 ? 90.0 : 180.0, pitchLimit = middle == 1 ? 90.0 : 180.0;
    if (!ReadNumber(m_input[0], -rollLimit, rollLimit, roll) ||
        !ReadNumber(m_input[1], -pitchLimit, pitchLimit, pitch) || !ReadNumber(m_input[2], -180.0, 360.0, heading))
        return false;
    m_model.input = {roll, pitch, heading};
    return true;
}

void RotationAnglesDialog::Show()
{
    // The inputs are rewritten as well as the outputs. ReadInputs later parses these texts, so the
    // angles it returns have the precision shown here.
    const auto put = [this](QLineEdit* e, double v) {
        e->setText(QString::fromStdString(FormatDoubleTrimZeros(v, m_resolution)));
    };
    put(m_input[0], m_model.input.roll);
    put(m_input[1], m_model.input.pitch);
    put(m_input[2], m_model.input.heading);
    put(m_output[0], m_model.output.roll);
    put(m_output[1], m_model.output.pitch);
    put(m_output[2], m_model.output.heading);
}

void RotationAnglesDialog::ConvertClicked()
{
    if (!ReadInputs())
        return;
    m_model.Convert();
    Show();
}

// Reads the edits first, so that the swap works on what is typed and not on the angles of the last
// conversion.
void RotationAnglesDialog::SwapClicked()
{
    if (!ReadInputs())
        return;
    m_model.Swap();
    // Both combos are blocked because orderChanged copies both orders back into the model. If Swap
    // leaves input 1 and output 0, setting the input combo alone would run it while the output
    // combo still shows 1: the model's output order would return to 1 and the next line would set
    // the wrong entry.
    const QSignalBlocker a(m_inputOrder), b(m_outputOrder);
    m_inputOrder->setCurrentIndex(m_model.inputOrder);
    m_outputOrder->setCurrentIndex(m_model.outputOrder);
    Show();
}

// ---- Resolutions -------------------------------------------------------------------

ResolutionDialog::ResolutionDialog(const std::array<std::int32_t, 4>& values, QWidget* parent)
    : EntryDialog(parent), m_model(values)
{
    setWindowTitle("Resolution");
    auto* layout = new QVBoxLayout(this);
    m_grid = Named(new QTableWidget(4, 2, this), 1419);
    m_grid->setHorizontalHeaderLabels({"Description", "Value"});
    m_grid->verticalHeader()->hide();
    // Rows count from 1 for the model and the control ids (14191 to 14194), and from 0 for the
    // grid and the label array, hence the row - 1.
    for (int row = 1; row <= 4; ++row) {
        auto* label = new QTableWidgetItem(kResolutionLabels[static_cast<std::size_t>(row - 1)]);
        // Enabled without the selectable or editable flag: the description cannot be changed, and
        // only the combo in the second column takes input.
        label->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row - 1, 0, label);
        auto* combo = Named(new QComboBox(m_grid), 1419 * 10 + row);
        for (const auto& [text, data] : ResolutionModel::Choices())
            combo->addItem(QString::fromStdString(text), data);
        const QString shown = QString::fromStdString(m_model.CellText(row));
        // A held value that is not among the choices still has to be visible, and a combo that is
        // not editable cannot show it. Such a row alone becomes editable; NoInsert keeps typed
        // text from turning into a new choice.
        if (combo->findText(shown) < 0) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setEditText(shown);
            // The combo selected its first choice when it was filled. Index -1 drops that
            // selection but also empties the edit, so the text is set once more.
            combo->setCurrentIndex(-1);
            combo->setEditText(shown);
            // What is typed is one of the choices or the value held; anything else is refused by
            // name and the cell shows the value it holds again (set back before the message, so
            // that the focus the message takes finds nothing left to refuse).
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, row] {
                const std::string typed = combo->currentText().trimmed().toStdString();
                const std::string held = m_model.CellText(row);
                m_model.EndEdit(row, 1, typed);
                // An unchanged cell means a refusal, unless the typed text was the held value
                // itself. With 9 held, typing 9 returns quietly, while typing 12 with the cell
                // still at 9 goes on to the message.
                if (m_model.CellText(row) != held || typed == held)
                    return;
                combo->setEditText(QString::fromStdString(held));
                Zel::ShowMessage(Zel::Controls::NamedFieldMessage(kResolutionLabels[static_cast<std::size_t>(row - 1)],
                                                                  Zel::Controls::IntegerRangeMessage(1, 6)),
                                 "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
                combo->setFocus();
            });
        } else {
            combo->setCurrentText(shown);
        }
        // textActivated comes from a choice by the user, not from setCurrentText above, so filling
        // the grid does not write to the model. The 1 is the value column.
        connect(combo, &QComboBox::textActivated, this,
                [this, row](const QString& text) { m_model.EndEdit(row, 1, text.toStdString()); });
        m_grid->setCellWidget(row - 1, 1, combo);
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->resizeColumnToContents(0);
    layout->addWidget(m_grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl_1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl_2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// ---- UTC to GPS --------------------------------------------------------------------

UtcToGpsDialog::UtcToGpsDialog(float seconds, const std::string& tablePath, QWidget* parent) : EntryDialog(parent)
{
    setWindowTitle("UTC to GPS time Correction");
    auto* layout = new QGridLayout(this);
    m_correction = Named(new QLineEdit(this), 1117);
    // Three decimals match the upper limit of 999.999 that accept checks: a correction of 15 shows
    // as 15.000.
    m_correction->setText(QString::number(static_cast<double>(seconds), 'f', 3));
    layout->addWidget(new QLabel("Correction:", this), 0, 0);
    layout->addWidget(m_correction, 0, 1);
    layout->addWidget(new QLabel("seconds", this), 0, 2);

    const CUTC2GPSTable table = tablePath.empty() ? CUTC2GPSTable() : CUTC2GPSTable(tablePath);
    const std::vector<LeapSecondRow> rows = LeapSecondRows(table);
    auto* grid = Named(new QTableWidget(static_cast<int>(rows.size()), 2, this), 1650);
    grid->setHorizontalHeaderLabels({"GPS is ahead of UTC by", "Valid from"});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSortingEnabled(false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::array<std::string, 2> texts = {rows[i].seconds, rows[i].validFrom};
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(texts[static_cast<std::size_t>(c)]));
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(QColor(255, 255, 208));
            grid->setItem(static_cast<int>(i), c, item);
        }
    }
    grid->resizeColumnToContents(0);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* before =
        Named(new QLabel("From January 1, 2009, 00:00:00 UTC, \nGPS time was AHEAD of UTC by 15 seconds.", this), 1651);
    auto* after =
        Named(new QLabel("As of July 1, 2012, 00:00:00 UTC, \nGPS time is AHEAD of UTC by 16 seconds.", this), 1652);
    // The table and the two fixed texts exclude each other: with rows the grid shows, and without
    // rows the two labels take its place. Their 15 and 16 seconds are constant text and do not
    // follow the table.
    grid->setVisible(!rows.empty());
    before->setVisible(rows.empty());
    after->setVisible(rows.empty());
    layout->addWidget(grid, 1, 0, 1, 3);
    layout->addWidget(before, 2, 0, 1, 3);
    layout->addWidget(after, 3, 0, 1, 3);
    layout->addWidget(new QLabel("Some useful hyperlinks to obtain the latest information:", this), 4, 0, 1, 3);
    struct Link {
        int id;
        const char* text;
        const char* target;
    };
    const Link links[] = {
        {1396, "U.S. Naval Observatory - Time Service Department", "https://www.usno.navy.mil/USNO/time"},
        {1397, "International Earth Rotation and Reference Systems Service", "https://www.iers.org"},
        {1398, "IERS Bulletin C - Announcements of the leap seconds in UTC",
         "https://datacenter.iers.org/productMetadata.php?id=16"},
    };
    // Grid rows 0 to 4 are taken above. The counter runs on through the links, so three links fill
    // rows 5 to 7 and the buttons land in row 8; another link moves them down by itself.
    int row = 5;
    for (const Link& l : links) {
        auto* link = Named(new HyperlinkStatic(this), l.id);
        link->SetLinkText(l.text);
        link->SetLinkTarget(l.target);
        layout->addWidget(link, row++, 0, 1, 3);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl_1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl_2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, row, 0, 1, 3);
}

// Used as a check: the number read is dropped, because Seconds parses the edit again. A refusal
// skips QDialog::accept and the dialog stays open.
void UtcToGpsDialog::accept()
{
    double seconds = 0;
    if (ReadNumber(m_correction, 0.0, 999.999, seconds))
        QDialog::accept();
}

// Parses the edit's current text without a range check, which accept has done by the time of OK.
// Text that is not a number gives 0.
float UtcToGpsDialog::Seconds() const
{
    bool ok = false;
    const double v = m_correction->text().trimmed().toDouble(&ok);
    return ok ? static_cast<float>(v) : 0.0f;
}

// ---- Height model line database ----------------------------------------------------

GeoidDatabaseDialog::GeoidDatabaseDialog(const std::string& currentFile, const std::string& extension,
                                         const std::string& folder, QWidget* parent)
    : EntryDialog(parent)
{
    setWindowTitle("Height Model Line Database");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select the line database in which the height model values are defined. The line "
                                 "database must contain one or three survey lines with height values.",
                                 this));
    m_combo = Named(new QComboBox(this), 1261);
    const std::vector<ModelFileEntry> entries = ListModelFiles(folder, extension);
    for (const ModelFileEntry& e : entries)
        m_combo->addItem(QString::fromStdString(e.name), e.data);
    // The preselection works on the same list and order that filled the combo, so its result can
    // be used as the index directly.
    m_combo->setCurrentIndex(PreselectIndex(entries, PreselectName(currentFile, extension)));
    layout->addWidget(m_combo);
    // Where the list comes from and how a model gets there.
    auto* where = new QLabel(QString::fromStdString(GeoidFolderText(folder, extension)), this);
    where->setObjectName("geoidFolderText");
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl_1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl_2");
    connect(buttons, &QDialogButtonBox::accepted, this, &GeoidDatabaseDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Returning without calling the base class leaves the dialog open, so OK has no effect until a
// real file is selected. m_fileName is set here and stays empty after Cancel.
void GeoidDatabaseDialog::accept()
{
    // The "No Files Found" entry is no file.
    if (m_combo->currentIndex() < 0 || m_combo->currentData().toInt() < 0)
        return;
    m_fileName = m_combo->currentText().toStdString();
    QDialog::accept();
}

std::optional<std::string> ChooseLineDatabaseFile(const std::string& currentFile, const std::string& extension,
                                                  const std::string& folder, QWidget* parent)
{
    GeoidDatabaseDialog dialog(currentFile, extension, folder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Adds a slash only where one is needed: "models" and "models/" both give "models/" plus the
    // name. An empty folder gives the bare name, since a slash in front would make it a path from
    // the root.
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += dialog.FileName();
    if (path.size() > 260)
        path.resize(260);
    return path;
}

}  // namespace Zel::GeodeticTools
