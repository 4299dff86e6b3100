/*
 * Lets the user pick the observations that correct a multibeam's sound velocity, attitude and
 * range, and type fixed range, beam and tilt corrections. activate() collects the observations
 * that suit the sounder's two nodes into m_lists, reads the stored corrections into m_values and
 * sets the controls from both. updateStates() derives what is enabled and visible from m_lists,
 * the ticks and the range mode, so it runs after these are set. save() depends on those states to
 * decide which edits it reads and which it insists on, and writes to the item once its checks have
 * passed.
 */
#include "system-editors/sounders/SystemPageParamMBECor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "document/TemplateModel.h"
#include "controls/core/SheetFields.h"
#include "foundation/text/TextFormats.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

// One text serves all the lists; save() moves the focus to the list that is meant.
constexpr char kInvalidObservation[] = "Please select a valid observation";

QLabel* Text(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

CSystemPageParamMBECor::CSystemPageParamMBECor(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamMBECor), "Multibeam Echosounder Corrections"), m_sheet(sheet)
{
    setObjectName("mbeCorPage");
    auto* layout = new QVBoxLayout(this);
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        return c;
    };

    auto* velocity = new QGroupBox("Sound Velocity", this);
    auto* vl = new QGridLayout(velocity);
    vl->addWidget(Text(this, "Velmo can correct errors in beam angles that are introduced by the multibeam system in "
                             "case that the actual sound velocity at the transducer head surface does not match the "
                             "selected sound velocity used by the multibeam system."),
                  0, 0, 1, 2);
    vl->addWidget(new QLabel("&Sound velocity for beam angle correction:", this), 1, 0);
    m_velocity = combo("velocityObservation");
    vl->addWidget(m_velocity, 1, 1);
    layout->addWidget(velocity);

    auto* alignment = new QGroupBox("Dynamic Alignment", this);
    auto* al = new QGridLayout(alignment);
    al->addWidget(Text(this, "Velmo can dynamically add angle observations to the multibeamer attitude. Velmo can also "
                             "correct for dynamic changes of the transducer pole length when the displacement is "
                             "measured by  a range sensor."),
                  0, 0, 1, 2);
    // The table holds the addresses of the member pointers, because the widgets do not exist yet;
    // the loop below creates each one and stores it through its address.
    struct Row {
        const char* text;
        const char* check;
        const char* list;
        QCheckBox** box;
        QComboBox** choice;
    } rows[] = {{"Use Heading Alignment:", "useHeading", "headingObservation", &m_useHeading, &m_heading},
                {"Use Roll Alignment:", "useRoll", "rollObservation", &m_useRoll, &m_roll},
                {"Use Pitch Alignment:", "usePitch", "pitchObservation", &m_usePitch, &m_pitch},
                {"Use Dynamic Offsets:", "useDynamicOffsets", "rangeObservation", &m_useRange, &m_range}};
    // Row 0 is taken by the explanation, so the four alignments land in rows 1 to 4.
    int r = 1;
    for (const Row& row : rows) {
        *row.box = new QCheckBox(row.text, this);
        (*row.box)->setObjectName(row.check);
        *row.choice = combo(row.list);
        al->addWidget(*row.box, r, 0);
        al->addWidget(*row.choice, r, 1);
        ++r;
    }
    layout->addWidget(alignment);

    m_rangeBox = new QGroupBox("Range Correction", this);
    auto* rl = new QGridLayout(m_rangeBox);
    const char* modes[] = {"Not Used", "Use single correction for entire range", "Use advanced correction table"};
    // The index is the stored value: save() writes the number of the checked button as rangeMode,
    // so the order of the texts must not change.
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(modes[i], this);
        m_modes[i]->setObjectName(QString("rangeMode%1").arg(i));
        // Adding the button to this layout makes it a child of the group box. Radio buttons with
        // the same parent exclude one another, so one mode is checked at a time.
        rl->addWidget(m_modes[i], i, 0, 1, 3);
        connect(m_modes[i], &QRadioButton::clicked, this, [this] { updateStates(); });
    }
    // Disabling stops clicks but not setChecked(), so activate() can still show a stored mode 2
    // and save() then keeps it.
    m_modes[2]->setEnabled(false);
    m_rangeLabel = new QLabel("Range C-O:", this);
    m_rangeCorrection = new QLineEdit(this);
    m_rangeCorrection->setObjectName("rangeCorrection");
    m_rangeUnit = new QLabel("m", this);
    m_scaleLabel = new QLabel("Range Scale Factor:", this);
    m_scale = new QLineEdit(this);
    m_scale->setObjectName("rangeScale");
    m_table = new QPushButton("Correction Table...", this);
    m_table->setObjectName("correctionTable");
    m_table->setEnabled(false);
    rl->addWidget(m_rangeLabel, 3, 0);
    rl->addWidget(m_rangeCorrection, 3, 1);
    rl->addWidget(m_rangeUnit, 3, 2);
    rl->addWidget(m_scaleLabel, 4, 0);
    rl->addWidget(m_scale, 4, 1);
    rl->addWidget(m_table, 5, 0);
    layout->addWidget(m_rangeBox);

    m_beamBox = new QGroupBox("Beam Angle Correction", this);
    auto* bl = new QGridLayout(m_beamBox);
    m_beam = new QLineEdit(this);
    m_beam->setObjectName("beamCorrection");
    m_tilt = new QLineEdit(this);
    m_tilt->setObjectName("tiltCorrection");
    bl->addWidget(new QLabel("Beam angle C-O:", this), 0, 0);
    bl->addWidget(m_beam, 0, 1);
    bl->addWidget(new QLabel(QString(QChar(0x00B0)), this), 0, 2);
    bl->addWidget(new QLabel("Tilt angle C-O:", this), 1, 0);
    bl->addWidget(m_tilt, 1, 1);
    bl->addWidget(new QLabel(QString(QChar(0x00B0)), this), 1, 2);
    layout->addWidget(m_beamBox);
    layout->addStretch(1);

    // clicked is not emitted by setChecked(), so clearing the box inside the handler does not call
    // it again, and activate() can set the boxes without running it.
    for (QCheckBox* box : {m_useHeading, m_useRoll, m_usePitch, m_useRange})
        connect(box, &QCheckBox::clicked, this, [this, box] {
            // Without observations to choose the box cannot be ticked.
            if (!(box == m_useRange ? m_lists.rangePresent : m_lists.anglePresent))
                box->setChecked(false);
            updateStates();
        });
}

void CSystemPageParamMBECor::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    // Only the two nodes are used from these values. A missing or too short block gives a default
    // MbeValues, so the page still opens.
    const MbeValues mbe = [&] {
        const sP2Block* entry = GetItemRecordBlockEntry(model.item.Record(), kMbeBlock, 1);
        return entry && entry->length >= static_cast<std::int32_t>(kMbeSize) ? ReadMbe(entry->Bytes()) : MbeValues{};
    }();
    m_lists = CollectMbeObservations(doc.items, doc.drivers.IsSoundVelocityCorrectionAllowed(driverId), mbe.txNode,
                                     mbe.rxNode);
    m_values = ReadMbeCorrections(model.item);

    FillCombo(m_velocity, m_lists.velocity);
    SelectComboData(m_velocity, m_values.velocityObs, true);
    FillCombo(m_range, m_lists.range);
    // With nothing to choose, the list shows its first entry instead of looking for the stored
    // observation.
    if (m_lists.rangePresent)
        SelectComboData(m_range, m_values.rangeObs, true);
    else
        m_range->setCurrentIndex(0);
    // Ticked only when there is something to choose and a positive observation is stored. save()
    // writes -1 for an unticked box, which therefore comes back unticked.
    m_useRange->setChecked(m_lists.rangePresent && m_values.rangeObs > 0);
    struct Angle {
        QComboBox* list;
        QCheckBox* box;
        std::int32_t stored;
    } angles[] = {{m_heading, m_useHeading, m_values.headingObs},
                  {m_pitch, m_usePitch, m_values.pitchObs},
                  {m_roll, m_useRoll, m_values.rollObs}};
    // The three angle lists offer the same entries and differ only in the stored selection.
    for (const Angle& a : angles) {
        FillCombo(a.list, m_lists.angle);
        if (m_lists.anglePresent)
            SelectComboData(a.list, a.stored);
        else
            a.list->setCurrentIndex(0);
        a.box->setChecked(m_lists.anglePresent && a.stored > 0);
    }

    const bool beamAndTilt = doc.drivers.IsBeamAndTiltCmoEnabled(driverId);
    // The values are reset as well as hidden, because save() starts from m_values and skips the
    // disabled beam and tilt edits: what is left here would be written again. The scale becomes
    // 1.0 and not 0, since a factor of 1 leaves a range unchanged.
    if (!beamAndTilt) {
        m_values.beam = m_values.tilt = 0;
        m_values.rangeMode = 0;
        m_values.rangeCorrection = 0;
        m_values.scale = 1.0;
    }
    m_beamBox->setVisible(beamAndTilt);
    m_beam->setEnabled(beamAndTilt);
    m_tilt->setEnabled(beamAndTilt);
    m_rangeBox->setVisible(beamAndTilt);
    // The clamp keeps a stored mode from indexing outside the three buttons: 5 checks button 2 and
    // -1 checks button 0. save() then writes the mode of the checked button.
    m_modes[std::clamp(m_values.rangeMode, 0, 2)]->setChecked(true);
    m_rangeCorrection->setText(Q(Zel::Controls::FormatFieldReal(m_values.rangeCorrection, 3)));
    m_scale->setText(Q(Zel::Controls::FormatFieldReal(m_values.scale, 3)));
    showCorrections();
    // Comes last because it reads the ticks and the range mode set above.
    updateStates();
}

// Kept apart from activate() because save() calls it too, to show the accepted angles in the
// page's own format, at most three decimals without trailing zeros.
void CSystemPageParamMBECor::showCorrections()
{
    m_beam->setText(Q(FormatFloatTrimZeros(m_values.beam, 3)));
    m_tilt->setText(Q(FormatFloatTrimZeros(m_values.tilt, 3)));
}

void CSystemPageParamMBECor::updateStates()
{
    m_velocity->setEnabled(m_lists.velocityPresent);
    // A box without observations to choose cannot be ticked: it is greyed, not ticked and cleared again.
    for (auto [box, list] : {std::pair{m_useHeading, m_heading}, {m_useRoll, m_roll}, {m_usePitch, m_pitch}}) {
        // The box depends on there being angle observations, and its list on the tick as well, so
        // a list can be opened only while its box is in use.
        box->setEnabled(m_lists.anglePresent);
        list->setEnabled(m_lists.anglePresent && box->isChecked());
    }
    m_useRange->setEnabled(m_lists.rangePresent);
    m_range->setEnabled(m_lists.rangePresent && m_useRange->isChecked());
    // Offset and scale belong to mode 1. Hiding them also relaxes save(), which does not insist on
    // a valid number in a hidden edit.
    const bool single = m_modes[1]->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_rangeLabel), static_cast<QWidget*>(m_rangeCorrection),
          static_cast<QWidget*>(m_rangeUnit), static_cast<QWidget*>(m_scaleLabel), static_cast<QWidget*>(m_scale)})
        w->setVisible(single);
    m_table->setVisible(m_modes[2]->isChecked());
}

bool CSystemPageParamMBECor::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    // Everything is collected in a copy, so an early return leaves both m_values and the item as
    // they were.
    MbeCorrections c = m_values;
    for (int i = 0; i < 3; ++i)
        if (m_modes[i]->isChecked())
            c.rangeMode = i;
    // A bad number keeps the value held before.
    struct Real {
        QLineEdit* edit;
        double* value;
    } reals[] = {{m_rangeCorrection, &c.rangeCorrection}, {m_scale, &c.scale}};
    for (const Real& r : reals) {
        if (!r.edit->isEnabled())
            continue;
        // A hidden edit is still read, but bad text in it does not block: with mode 0 and "abc" in
        // the range field, the held value stays and saving goes on. isVisible() is also false
        // while the page itself is not on screen.
        if (const std::optional<double> x = EditReal(r.edit, validate && r.edit->isVisible()))
            *r.value = *x;
        else if (validate && r.edit->isVisible())
            return false;
    }
    struct Angle {
        QLineEdit* edit;
        float* value;
    } angles[] = {{m_beam, &c.beam}, {m_tilt, &c.tilt}};
    for (const Angle& a : angles) {
        // Both edits are disabled for drivers without beam and tilt corrections, and the zeros set
        // by activate() are then kept.
        if (!a.edit->isEnabled())
            continue;
        if (const std::optional<double> x = EditReal(a.edit, validate))
            *a.value = static_cast<float>(*x);
        else if (validate)
            return false;
    }

    if (validate) {
        struct Check {
            bool needed;
            QComboBox* list;
        } checks[] = {{m_lists.velocityPresent, m_velocity},
                      {m_useHeading->isChecked(), m_heading},
                      {m_usePitch->isChecked(), m_pitch},
                      {m_useRoll->isChecked(), m_roll},
                      {m_lists.rangePresent, m_range}};
        // An index below 0 means nothing is selected. The test comes before the selections are
        // read, and the first list that fails gets the focus.
        for (const Check& k : checks)
            if (k.needed && k.list->currentIndex() < 0) {
                Warn(kInvalidObservation);
                k.list->setFocus();
                return false;
            }
    }
    // This list has no tick box, so 0 stands for no observation: a negative result from the list
    // is raised to 0.
    c.velocityObs = m_lists.velocityPresent ? std::max(0, ComboData(m_velocity)) : 0;
    // For the ticked alignments -1 means not used, and activate() ticks a box again only for a
    // number above 0.
    c.headingObs = m_useHeading->isChecked() ? ComboData(m_heading) : -1;
    c.pitchObs = m_usePitch->isChecked() ? ComboData(m_pitch) : -1;
    c.rollObs = m_useRoll->isChecked() ? ComboData(m_roll) : -1;
    c.rangeObs = m_useRange->isChecked() ? ComboData(m_range) : -1;
    // From here nothing can be refused, so the page's values and the item are updated together.
    m_values = c;
    WriteMbeCorrections(model.item, c, model.item.Record().sys.SystemId());
    showCorrections();
    return true;
}

// Without validation save() has no failing return: bad numbers keep their held values, and the
// rest is stored before leaving.
Leave CSystemPageParamMBECor::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors
