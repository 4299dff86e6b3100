/*
 * Three dialogs edit a datum with its ellipsoid, a survey unit and the choice of a predefined
 * coordinate system. Each keeps its values outside the widgets: a user's action changes them
 * through a rule function or the choice object, and show_ then writes the result back to the
 * widgets. The datum and unit dialogs set m_filling while they write, and their list handlers do
 * nothing while it is set. Except for a datum that is only viewed, OK closes a dialog only if
 * nothing is refused; otherwise it stays open for correction.
 */
#include "geodetic-editors/wizard/GeodeticDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

#include "controls/common/FieldLength.h"
#include "controls/wizard/Bindings.h"
#include "geodesy/DatumCatalogue.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodetic-editors/wizard/GeodeticWidgets.h"
#include "platform/Prompt.h"

namespace Zel::GeodeticEditors {

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The first entry starting with `name` (no case), else with its part before "(".
int FindByStart(const QComboBox* box, const std::string& name)
{
    // The whole name is tried on all entries before the shorter key gets its turn: ED50(local)
    // looks for ed50(local) first and for ed50 only if no entry starts with that. Without a
    // bracket both keys are the same and the second pass finds nothing new. An empty key is
    // skipped because it would match the first entry.
    for (const std::string& key : {name, name.substr(0, name.find('('))}) {
        const std::string k = Lower(key);
        if (k.empty())
            continue;
        for (int i = 0; i < box->count(); ++i)
            if (Lower(S(box->itemText(i))).rfind(k, 0) == 0)
                return i;
    }
    return -1;
}

}  // namespace

// The held values and the lists are matched first, then fillLists and show_ bring the widgets in
// line, and the handlers are connected last, so the filling cannot set them off. A title is set
// for the new, edit and view modes; another mode gets an empty one.
EditDatumDialog::EditDatumDialog(int mode, EditDatumValues values, const CDatumList& datums,
                                 const CSpheroidList& spheroids, CShiftList& shifts, QWidget* parent)
    : EntryDialog(parent),
      m_mode(mode),
      m_v(std::move(values)),
      m_datums(datums),
      m_spheroids(spheroids),
      m_shifts(shifts)
{
    setObjectName("EditDatumDialog");
    setWindowTitle(mode == kModeNew    ? "New Datum"
                   : mode == kModeEdit ? "Edit Datum"
                   : mode == kModeView ? "View Datum"
                                       : "");
    auto* form = new QFormLayout;
    m_name = Named(new QComboBox(this), "datumName", 1001);
    m_name->setEditable(true);
    Zel::Controls::LimitFieldLength(m_name->lineEdit(), Zel::geo2::codecs::DatumRecord::kMaxName);
    m_option = Named(new QComboBox(this), "shiftOption");
    m_ellipsoid = Named(new QComboBox(this), "ellipsoid", 1003);
    m_ellipsoid->setEditable(true);
    Zel::Controls::LimitFieldLength(m_ellipsoid->lineEdit(), Zel::geo2::codecs::DatumRecord::kMaxEllipsoidName);
    // Numbers 1004 to 1007 must stay consecutive and in this order: numberField uses field - 1004
    // as the index into its table, and readField hands the same numbers to CheckDatumField.
    m_a = Named(new NumberEdit(this), "semiMajorAxis", 1004);
    m_b = Named(new NumberEdit(this), "semiMinorAxis", 1005);
    m_invf = Named(new NumberEdit(this), "inverseFlattening", 1006);
    m_factor = Named(new NumberEdit(this), "unitFactor", 1007);
    m_meridian = Named(new QComboBox(this), "primeMeridian");
    form->addRow("&Datum", m_name);
    form->addRow("Option", m_option);
    form->addRow("&Ellipsoid:", m_ellipsoid);
    form->addRow("Semi-m&ajor axis:", m_a);
    form->addRow("Semi-m&inor axis:", m_b);
    form->addRow("Inverse &flattening (1/f):", m_invf);
    form->addRow("Conversion factor to &meters:", m_factor);
    form->addRow("Prime Meridian", m_meridian);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    // Cancel takes no focus: pressing it leaves a refused field without checking it again.
    buttons->button(QDialogButtonBox::Cancel)->setFocusPolicy(Qt::NoFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditDatumDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditDatumDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);

    m_filling = true;
    // An entry's data is the number of the datum's ellipsoid, not of the datum, so picking a datum
    // leads straight to the ellipsoid to load.
    for (const CDatumInfo& d : m_datums.Entries())
        AddEntry(m_name, d.name, d.spheroidId);
    for (const CSpheroidInfo& e : m_spheroids.Entries())
        AddEntry(m_ellipsoid, e.name, e.id);
    // A name found in the list decides the ellipsoid number in every mode, but only a new datum
    // also takes over the list's name and loads the ellipsoid; an existing one keeps the figures
    // it was opened with.
    if (const int i = FindByStart(m_name, m_v.name); i >= 0) {
        m_v.spheroidId = m_name->itemData(i).toInt();
        if (mode == kModeNew) {
            m_v.name = S(m_name->itemText(i)).substr(0, Zel::geo2::codecs::DatumRecord::kMaxName);
            LoadEllipsoid(m_v, m_spheroids, m_v.spheroidId);
        }
    }
    // Fallback when the datum name gave no ellipsoid: it is then looked up by its own name. If
    // that fails too, the number stays at 0 or below and fillLists leaves the option and meridian
    // lists empty.
    if (m_v.spheroidId <= 0)
        if (const int i = FindByStart(m_ellipsoid, m_v.ellipsoidName); i >= 0)
            m_v.spheroidId = m_ellipsoid->itemData(i).toInt();
    m_filling = false;
    fillLists();
    show_();

    connect(m_name, &QComboBox::activated, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_v.spheroidId = m_name->itemData(i).toInt();
        m_v.name = S(m_name->itemText(i)).substr(0, Zel::geo2::codecs::DatumRecord::kMaxName);
        LoadEllipsoid(m_v, m_spheroids, m_v.spheroidId);
        fillLists();
        show_();
    });
    connect(m_ellipsoid, &QComboBox::activated, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        // What was typed is read first, since show_ would otherwise put the old datum name back.
        // The return value does not matter here, because the chosen ellipsoid is loaded next.
        read(false);
        m_v.spheroidId = m_ellipsoid->itemData(i).toInt();
        LoadEllipsoid(m_v, m_spheroids, m_v.spheroidId);
        fillLists();
        show_();
    });
    connect(m_option, &QComboBox::activated, this, [this](int i) {
        if (m_filling)
            return;
        SelectDatumOption(m_v, m_shifts, i < 0 ? 0 : m_option->itemData(i).toInt());
        fillLists();
        show_();
    });
    connect(m_meridian, &QComboBox::activated, this, [this](int i) {
        if (m_filling)
            return;
        SelectPrimeMeridian(m_v, m_shifts, i < 0 ? 0 : m_meridian->itemData(i).toInt());
        fillLists();
        show_();
    });
    // show_ runs only after an accepted value; after a refused one it would overwrite the text the
    // user has to correct.
    connect(m_a, &QLineEdit::editingFinished, this, [this] {
        if (readField(1004)) {
            OnAxesEdited(m_v);
            show_();
        }
    });
    connect(m_b, &QLineEdit::editingFinished, this, [this] {
        if (readField(1005)) {
            OnAxesEdited(m_v);
            show_();
        }
    });
    connect(m_invf, &QLineEdit::editingFinished, this, [this] {
        if (readField(1006)) {
            OnFlatteningEdited(m_v);
            show_();
        }
    });
    connect(m_factor, &QLineEdit::editingFinished, this, [this] {
        // The old factor has to be saved here because readField replaces it in m_v, and
        // OnFactorEdited needs the old and the new one.
        const double before = m_v.metresPerUnit;
        if (readField(1007)) {
            OnFactorEdited(m_v, before);
            show_();
        }
    });
}

void EditDatumDialog::fillLists()
{
    m_filling = true;
    m_option->clear();
    m_meridian->clear();
    if (m_v.spheroidId > 0) {
        for (const auto& [id, name] : DatumOptions(m_shifts, m_v.spheroidId))
            AddEntry(m_option, name, id);
        for (const auto& [id, name] : PrimeMeridians(m_shifts))
            AddEntry(m_meridian, name, id);
        // An option held from another ellipsoid may be missing in the new list; then option and
        // method both go back to 0 and the first entry is shown. The comma keeps the call under
        // the same condition as the assignments.
        if (!SelectData(m_option, m_v.option))
            m_v.option = m_v.optionMethod = 0, m_option->setCurrentIndex(0);
        if (!SelectData(m_meridian, m_v.meridian))
            m_v.meridian = m_v.meridianMethod = 0, m_meridian->setCurrentIndex(0);
    }
    m_filling = false;
    enable();
}

void EditDatumDialog::enable()
{
    const bool edit = m_mode != kModeView;
    m_name->setEnabled(edit && m_name->count() >= 2);
    m_ellipsoid->setEnabled(edit && m_ellipsoid->count() >= 2);
    // Option and prime meridian exclude each other: as soon as one is other than 0, the other list
    // is disabled until the first goes back to 0. A list with fewer than two entries offers no
    // choice and is disabled too.
    m_option->setEnabled(edit && m_option->count() >= 2 && m_v.meridian == 0);
    m_meridian->setEnabled(edit && m_meridian->count() >= 2 && m_v.option == 0);
    for (QLineEdit* e : {static_cast<QLineEdit*>(m_a), static_cast<QLineEdit*>(m_b), static_cast<QLineEdit*>(m_invf),
                         static_cast<QLineEdit*>(m_factor)})
        e->setEnabled(edit);
    if (!edit) {
        m_name->setEnabled(false);
        m_ellipsoid->setEnabled(false);
    }
}

void EditDatumDialog::show_()
{
    m_filling = true;
    m_name->setEditText(Q(m_v.name));
    m_ellipsoid->setEditText(Q(m_v.ellipsoidName));
    m_a->setNumber(m_v.semiMajorAxis, 4);
    m_b->setNumber(m_v.semiMinorAxis, 4);
    m_invf->setNumber(m_v.inverseFlattening, 10);
    m_factor->setNumber(m_v.metresPerUnit, 12);
    m_filling = false;
}

// Takes the names, then the numbers in the order 1004 to 1007, and stops at the first refusal so
// that one message appears at a time. Values taken before that remain in m_v. With always false, a
// text already refused fails quietly.
bool EditDatumDialog::read(bool always)
{
    m_v.name = S(m_name->currentText()).substr(0, Zel::geo2::codecs::DatumRecord::kMaxName);
    m_v.ellipsoidName = S(m_ellipsoid->currentText()).substr(0, Zel::geo2::codecs::DatumRecord::kMaxEllipsoidName);
    for (const int field : {1004, 1005, 1006, 1007})
        if (!readNumber(field, always))
            return false;
    return true;
}

NumberEdit* EditDatumDialog::numberField(int field, double*& value)
{
    const std::pair<NumberEdit*, double*> fields[] = {{m_a, &m_v.semiMajorAxis},
                                                      {m_b, &m_v.semiMinorAxis},
                                                      {m_invf, &m_v.inverseFlattening},
                                                      {m_factor, &m_v.metresPerUnit}};
    // Field 1006 gives index 2, so the caller gets m_invf and the address of
    // m_v.inverseFlattening. The number must lie between 1004 and 1007, as the table has no other
    // rows.
    const auto& [edit, target] = fields[field - 1004];
    value = target;
    return edit;
}

bool EditDatumDialog::readNumber(int field, bool always)
{
    double* value = nullptr;
    NumberEdit* edit = numberField(field, value);
    // A text refused once is not refused again each time the focus moves: only by OK.
    if (!always && m_refused.count(field) && m_refused[field] == edit->text())
        return false;
    const std::string problem = edit->problem(Zel::Controls::FieldNameOf(edit));
    // The text is noted as refused before the message opens: the message takes the focus away,
    // which can emit editingFinished once more, and without the note the same message would come
    // again.
    if (!problem.empty()) {
        m_refused[field] = edit->text();
        ShowMessage(problem, "", MB_OK | MB_ICONWARNING);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    edit->number(*value);
    return true;
}

bool EditDatumDialog::readField(int field)
{
    if (!read(false))
        return false;
    double* value = nullptr;
    NumberEdit* edit = numberField(field, value);
    // 0 means the field is accepted and its note is cleared. Otherwise its text is noted, and as
    // long as it stands read(false) fails, so leaving another number field recomputes nothing
    // either.
    if (CheckDatumField(m_v, field) == 0) {
        m_refused.erase(field);
        return true;
    }
    // The others are not recomputed from a value out of range; the field keeps it for correction.
    m_refused[field] = edit->text();
    edit->setFocus();
    edit->selectAll();
    return false;
}

void EditDatumDialog::accept()
{
    if (m_mode == kModeView) {
        QDialog::accept();
        return;
    }
    // With true, a text refused earlier brings its message again, so OK does not fail in silence
    // over it.
    if (!read(true))
        return;
    if (const int field = CheckDatumValues(m_v)) {
        if (QWidget* w = FieldControl(this, field)) {
            w->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
        }
        return;
    }
    QDialog::accept();
}

EditUnitDialog::EditUnitDialog(const std::string& name, double metresPerUnit, QWidget* parent) : EntryDialog(parent)
{
    setObjectName("EditUnitDialog");
    setWindowTitle("Survey Unit Definition");
    m_s = OpenUnitDialog(name, metresPerUnit);
    m_unit = Named(new QComboBox(this), "unitName", 1209);
    m_unit->setEditable(true);
    // Without NoInsert, Enter in the box would add the typed text as an entry, and the row number
    // given to SelectUnit would no longer fit m_s.entries.
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    Zel::Controls::LimitFieldLength(m_unit->lineEdit(), 35);
    m_factor = Named(new QLineEdit(this), "unitFactor", 1007);
    m_factor->setAlignment(Qt::AlignRight);
    auto* form = new QFormLayout;
    form->addRow("Survey &Unit:", m_unit);
    form->addRow("&Conversion factor to metres:", m_factor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    connect(buttons, &QDialogButtonBox::accepted, this, &EditUnitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditUnitDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);
    show_();
    connect(m_unit, &QComboBox::activated, this, [this](int i) {
        if (m_filling)
            return;
        SelectUnit(m_s, i);
        show_();
    });
    connect(m_factor, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const double f = m_factor->text().toDouble(&ok);
        if (ok)
            FactorEdited(m_s, f);
    });
}

void EditUnitDialog::show_()
{
    m_filling = true;
    m_unit->clear();
    for (const UnitEntry& e : m_s.entries)
        AddEntry(m_unit, e.name, e.code);
    m_unit->setCurrentIndex(m_s.selected);
    // The text is set after the index because choosing an index replaces it with the entry's name,
    // and m_s.name may differ from that.
    m_unit->setEditText(Q(m_s.name));
    // Fifteen significant digits: a factor of 0.3048006096012192 is shown as 0.304800609601219.
    m_factor->setText(QString::number(m_s.metresPerUnit, 'g', 15));
    m_factor->setReadOnly(!m_s.factorEditable);
    m_filling = false;
}

bool EditUnitDialog::read()
{
    m_s.name = S(m_unit->currentText());
    bool ok = false;
    const double f = m_factor->text().toDouble(&ok);
    if (!ok || f < 0.0 || f > 1000000.0) {
        ShowMessage(Zel::Controls::FieldMessage(m_factor, "Please enter a number between 0 and 1000000."), "",
                    MB_OK | MB_ICONWARNING);
        m_factor->setFocus();
        return false;
    }
    FactorEdited(m_s, f);
    return true;
}

void EditUnitDialog::accept()
{
    if (!read())
        return;
    if (const int field = CheckUnit(m_s)) {
        if (QWidget* w = FieldControl(this, field))
            w->setFocus();
        return;
    }
    QDialog::accept();
}

// The choice object is changed as the user goes along, and its Accept is called only on OK.
// fillSystems must come before show_, which looks up the selected system among the entries.
PredefinedSystemDialog::PredefinedSystemDialog(PredefinedSystemChoice& choice, bool statePlane, QWidget* parent)
    : EntryDialog(parent), m_choice(choice)
{
    setObjectName("PredefinedSystemDialog");
    setWindowTitle(statePlane ? "U.S. State Plane Coordinate System" : "Predefined Coordinate System");
    auto* top = new QVBoxLayout(this);
    // The list is long: a name or an EPSG code typed here narrows it.
    m_filter = new QLineEdit(this);
    m_filter->setObjectName("predefinedFilter");
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(statePlane ? "Type part of a zone name"
                                            : "Type part of a name or an EPSG code, e.g. 32631");
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel("&Find:", this);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    top->addLayout(filterRow);
    m_noMatch = Named(new QLabel(this), "predefinedNoMatch");
    m_noMatch->setWordWrap(true);
    m_noMatch->hide();
    top->addWidget(m_noMatch);
    if (const std::string left = choice.LeftOutText(); !left.empty()) {
        auto* note = Named(new QLabel(Q(left), this), "predefinedLeftOut");
        note->setWordWrap(true);
        top->addWidget(note);
    }
    m_systems = Named(new QComboBox(this), "predefinedSystem");
    m_systems->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_options = Named(new QComboBox(this), "systemOption");
    top->addWidget(m_systems);
    top->addWidget(m_options);
    top->addWidget(new QLabel(statePlane ? "The Survey Datum and the Projection parameters will be set according to "
                                           "the values of the selected State Plane Coordinate System."
                                         : "Survey Datum, Second Datum, Datum Shift and Projection parameters will "
                                           "be set according to the values of selected predefined coordinate system.",
                              this));
    top->addWidget(new QLabel(statePlane ? "The current Survey Datum parameters will be overwritten. If a Survey Datum "
                                           "does not yet exist, a new Survey Datum will be created."
                                         : "The current Survey Datum parameters will be overwritten. If the Survey "
                                           "Datum does not yet exist, a new Survey Datum will be created.",
                              this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &PredefinedSystemDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PredefinedSystemDialog::reject);
    top->addWidget(buttons);
    fillSystems();
    show_();
    connect(m_filter, &QLineEdit::textChanged, this, [this] {
        // If nothing matches, the selected system is left as it is, so clearing the filter brings
        // it back. If others match but not it, the first of them is selected.
        fillSystems();
        // A system the filter hides gives way to the first one it shows.
        if (m_systems->count() > 0 && m_systems->findData(m_choice.SelectedSystem()) < 0)
            m_choice.SelectSystem(m_systems->itemData(0).toInt());
        show_();
    });
    connect(m_systems, &QComboBox::activated, this, [this](int i) {
        m_choice.SelectSystem(m_systems->itemData(i).toInt());
        show_();
    });
    connect(m_options, &QComboBox::activated, this, [this](int i) {
        m_choice.SelectOption(i < 0 ? 0 : m_options->itemData(i).toInt());
        show_();
    });
}

void PredefinedSystemDialog::fillSystems()
{
    // Clearing and refilling moves the current index, so the list's signals are held until the
    // function returns; show_ then sets the index.
    const QSignalBlocker quiet(m_systems);
    m_systems->clear();
    // Each entry carries the system's number in the choice as data, because the row says nothing
    // under a filter: row 0 may be system 40.
    for (int i : m_choice.MatchingSystems(S(m_filter->text())))
        m_systems->addItem(Q(m_choice.SystemText(i)), i);
    const std::string why = m_choice.NoMatchText(S(m_filter->text()));
    m_noMatch->setText(Q(why));
    m_noMatch->setVisible(!why.empty());
}

void PredefinedSystemDialog::show_()
{
    // Nothing is selected while the filter shows no system: OK waits for one.
    m_systems->setCurrentIndex(m_systems->findData(m_choice.SelectedSystem()));
    m_options->clear();
    for (const auto& [name, id] : m_choice.Options())
        AddEntry(m_options, name, id);
    SelectData(m_options, m_choice.Option());
    // This counts all systems and not the filtered ones, so the list stays enabled when the filter
    // leaves a single match.
    m_systems->setEnabled(m_choice.Systems().size() > 1);
    m_options->setEnabled(m_options->count() > 1);
}

void PredefinedSystemDialog::accept()
{
    // No row is selected while the filter hides everything; the reason is shown and the focus goes
    // to the filter, where the user can change it.
    if (m_systems->currentIndex() < 0) {
        const std::string why = m_choice.NoMatchText(S(m_filter->text()));
        ShowMessage(why.empty() ? "Choose a system from the list." : why, "", MB_OK | MB_ICONWARNING);
        m_filter->setFocus();
        return;
    }
    m_choice.Accept();
    QDialog::accept();
}

}  // namespace Zel::GeodeticEditors
