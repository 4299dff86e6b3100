/*
 * Builds the two port dialogs and the offer of related systems, and runs them for the rest of the
 * program. Each port dialog fills its combos in the constructor, gathers the choice in accept()
 * and passes it to MovePort or Renumber, whose result is kept as the number of changed records.
 * The four line parameters are handled by index 0 to 3 throughout, so one short loop can fill,
 * read or select them. The entries at the end turn a dialog's outcome into a plain answer: a
 * chosen value, or true only when OK changed at least one record.
 */
#include "system-editors/items/PortDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "document/ComboSources.h"
#include "document/EditorContext.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/DialogWidgets.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "systems/drivers/ComPorts.h"

namespace Zel::SystemEditors {

namespace {

// The index into these arrays is the one ParameterList, Field and SetField choose by, so index 1
// means stop bits in each of them. Reordering one without the others would put one parameter's
// values under another's label. The names also become part of the object names, such as old_baud.
const char* const kParameterNames[4] = {"baud", "stopBits", "dataBits", "parity"};
const char* const kParameterLabels[4] = {"Baud rate:", "Stop bits:", "Data bits:", "Parity:"};

// The four lists in the dialogs' order: baud rate, stop bits, data bits, parity.
ComboList ParameterList(const ComboSources& doc, int which, const SerialPortCaps& caps)
{
    switch (which) {
    case 0: return doc.FillBaudRateCombo(caps);
    case 1: return doc.FillStopBitsCombo(caps);
    case 2: return doc.FillDataBitsCombo(caps);
    default: return doc.FillParityCombo(caps);
    }
}

// An index other than 0, 1 or 2 reads the parity, matching the default case of ParameterList.
std::int32_t Field(const LineParameters& p, int which)
{
    return which == 0 ? p.baud : which == 1 ? p.stopBits : which == 2 ? p.dataBits : p.parity;
}

// Assigns through the conditional itself, which works because the four members share one type and
// the result is therefore an lvalue. Giving one of them a different type would stop this from
// compiling.
void SetField(LineParameters& p, int which, std::int32_t v)
{
    (which == 0 ? p.baud : which == 1 ? p.stopBits : which == 2 ? p.dataBits : p.parity) = v;
}

// The port number makes the label and is also the item data, so reading the data of the selected
// entry gives the port itself and not its row.
ComboList PortList(const std::vector<std::int32_t>& ports)
{
    ComboList list;
    for (std::int32_t p : ports)
        list.push_back({ComPortLabel(static_cast<std::uint32_t>(p)), p});
    return list;
}

}  // namespace

// ---- Change I/O parameters ------------------------------------------------------------

ChangeIoDialog::ChangeIoDialog(ComboSources& doc, std::optional<std::vector<std::uint32_t>> ports, QWidget* parent)
    : EntryDialog(parent), m_doc(doc)
{
    setObjectName("changeIoDialog");
    setWindowTitle("Change I/O Parameters");
    auto* layout = new QVBoxLayout(this);
    // One loop builds both groups: g selects old or new, and these tables of pointers let it fill
    // the matching members.
    QComboBox** lists[2] = {m_old, m_new};
    QComboBox** portBoxes[2] = {&m_oldPort, &m_newPort};
    const char* titles[2] = {"Old I/O Parameters", "New I/O Parameters"};
    for (int g = 0; g < 2; ++g) {
        auto* group = new QGroupBox(titles[g], this);
        auto* form = new QFormLayout(group);
        const std::string prefix = g == 0 ? "old" : "new";
        *portBoxes[g] = NamedCombo(group, Q(prefix + "Port"));
        form->addRow("Port number:", *portBoxes[g]);
        for (int i = 0; i < 4; ++i) {
            lists[g][i] = NamedCombo(group, Q(prefix + "_" + kParameterNames[i]));
            // Only the new group can be edited; the old one just shows what was found for the
            // chosen port.
            lists[g][i]->setEnabled(g == 1);
            form->addRow(kParameterLabels[i], lists[g][i]);
        }
        layout->addWidget(group);
    }
    layout->addWidget(
        new QLabel("I/O Parameters are only used in online mode and have no effect in replay mode", this));
    layout->addWidget(OkCancelButtons(this));

    std::vector<std::uint32_t> present;
    bool listed = true;
    // A list passed in counts as complete, even an empty one, and the system is not asked. If the
    // enumeration fails, listed turns false, the old-port combo stays empty and nothing is
    // preselected on the old side.
    if (ports)
        present = *ports;
    else
        listed = EnumerateComPorts(present);
    std::sort(present.begin(), present.end());
    if (listed)
        FillCombo(m_oldPort, PortList(UsedSerialPorts(doc)));
    // The new port may be one of the acquisition computer, not only of this one.
    const std::vector<std::uint32_t> offered = OfferedComPorts(present);
    FillCombo(m_newPort, PortList(std::vector<std::int32_t>(offered.begin(), offered.end())));
    // activated fires only when the user picks an entry, not on setCurrentIndex, so the
    // constructor calls both handlers itself further down.
    connect(m_oldPort, qOverload<int>(&QComboBox::activated), this, [this] { oldPortChosen(); });
    connect(m_newPort, qOverload<int>(&QComboBox::activated), this, [this] { newPortChosen(); });
    // The new lists need their entries before oldPortChosen runs, since fillNew selects in them.
    // Default capabilities are used because no port has been queried yet.
    const SerialPortCaps none;
    for (int i = 0; i < 4; ++i)
        FillCombo(m_new[i], ParameterList(doc, i, none));
    if (m_oldPort->count() > 0) {
        m_oldPort->setCurrentIndex(0);
        oldPortChosen();
    }
    // The new port starts as the old one: OK without a choice moves nothing.
    if (m_newPort->count() > 0) {
        // An old port that is not among the offered ones cannot be selected, and the first offered
        // port is taken instead.
        if (!SelectComboData(m_newPort, ComboData(m_oldPort)))
            m_newPort->setCurrentIndex(0);
        newPortChosen();
    }
}

LineParameters ChangeIoDialog::newSelection() const
{
    LineParameters p;
    for (int i = 0; i < 4; ++i)
        SetField(p, i, ComboData(m_new[i]));
    return p;
}

// Selects by value, so the lists must already be filled when this is called.
void ChangeIoDialog::fillNew(const LineParameters& p)
{
    for (int i = 0; i < 4; ++i)
        SelectComboData(m_new[i], Field(p, i));
}

// Shows the parameters found for the old port and copies them to the new side as its starting
// point. Without a port above 0 both sides stay as they are.
void ChangeIoDialog::oldPortChosen()
{
    const std::int32_t port = ComboData(m_oldPort);
    if (port <= 0)
        return;
    LineParameters p;
    FindPortParameters(m_doc, port, p);
    const SerialPortCaps none;
    for (int i = 0; i < 4; ++i) {
        FillCombo(m_old[i], ParameterList(m_doc, i, none));
        SelectComboData(m_old[i], Field(p, i));
    }
    fillNew(p);
}

// Refits the four new lists to what the chosen port can do, then selects the parameters again.
void ChangeIoDialog::newPortChosen()
{
    const std::int32_t port = ComboData(m_newPort);
    if (port <= 0)
        return;
    // Read before the loop below refills the lists, because the selection it comes from belongs to
    // the old entries. The document's parameters for the port and the defaults are applied on top,
    // in that order.
    LineParameters p = newSelection();
    FindPortParameters(m_doc, port, p);
    FillDefaultParameters(p);
    SerialPortCaps caps;
    // The capabilities decide which values the lists offer, so they are needed before the refill,
    // and fillNew has to follow it.
    ComboSources::GetSerialPortProperties(port, caps);
    for (int i = 0; i < 4; ++i)
        FillCombo(m_new[i], ParameterList(m_doc, i, caps));
    fillNew(p);
}

// Records are moved only when both ports are above 0. Otherwise the dialog still closes as
// accepted with m_changed at 0, which RunChangeIoParameters reports as false.
void ChangeIoDialog::accept()
{
    const std::int32_t oldPort = ComboData(m_oldPort);
    const std::int32_t newPort = ComboData(m_newPort);
    if (oldPort > 0 && newPort > 0) {
        // What the move changes is said first: the systems' settings, and the systems they then share a port with.
        const std::string question = PortMoveQuestion(m_doc, oldPort, newPort, newSelection());
        // An empty question means there is nothing to confirm. No is the default button, and an
        // answer other than Yes returns before MovePort, with the dialog still open.
        if (!question.empty() &&
            Zel::ShowMessage(question, "Change I/O Parameters",
                             Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES)
            return;
        m_changed = MovePort(m_doc, oldPort, newPort, newSelection());
    }
    QDialog::accept();
}

// ---- Renumber port I/O ----------------------------------------------------------------

RenumberPortsDialog::RenumberPortsDialog(ComboSources& doc, std::optional<std::vector<NetworkAdapterInfo>> adapters,
                                         QWidget* parent)
    : EntryDialog(parent), m_doc(doc)
{
    setObjectName("renumberPortsDialog");
    setWindowTitle("Renumber Port I/O");
    // A default-constructed choice supplies the initial state of the controls, so no default has
    // to be repeated here.
    const RenumberChoice defaults;
    auto* layout = new QVBoxLayout(this);
    auto* serial = new QGroupBox("Serial I/O Parameters", this);
    auto* form = new QFormLayout(serial);
    m_renumber = new QCheckBox("Renumber COM Ports", serial);
    m_renumber->setObjectName("renumber");
    m_renumber->setChecked(defaults.renumber);
    form->addRow(m_renumber);
    m_start = new QLineEdit(Q(defaults.start), serial);
    m_start->setObjectName("start");
    form->addRow("Start At:", m_start);
    m_increment = NamedCombo(serial, Q("increment"));
    m_increment->setEditable(true);
    // The item data does not decide the step: the combo is editable and accept() reads its text,
    // so a typed 3 is passed on just like a listed 5.
    for (const char* step : {"1", "10", "2", "5"})  // sorted as text
        m_increment->addItem(step, std::atoi(step));
    m_increment->setCurrentText(Q(defaults.increment));
    form->addRow("Increment:", m_increment);
    m_parameters = new QCheckBox("Change All I/O Parameters", serial);
    m_parameters->setObjectName("changeParameters");
    m_parameters->setChecked(defaults.changeParameters);
    form->addRow(m_parameters);
    const SerialPortCaps none;
    for (int i = 0; i < 4; ++i) {
        m_lists[i] = NamedCombo(serial, Q(kParameterNames[i]));
        FillCombo(m_lists[i], ParameterList(doc, i, none));
        SelectComboData(m_lists[i], Field(defaults.parameters, i));
        form->addRow(kParameterLabels[i], m_lists[i]);
    }
    layout->addWidget(serial);
    auto* network = new QGroupBox("TCP/IP Parameters", this);
    auto* netForm = new QFormLayout(network);
    m_addresses = new QCheckBox("Change All IP Addresses", network);
    m_addresses->setObjectName("changeAddresses");
    m_addresses->setChecked(defaults.changeAddresses);
    netForm->addRow(m_addresses);
    m_address = NamedCombo(network, Q("address"));
    m_address->setEditable(true);
    std::vector<NetworkAdapterInfo> found;
    // As with the COM ports, a supplied list replaces the query, even when it is empty.
    if (adapters)
        found = *adapters;
    else
        GetNetworkAdapters(found, false);
    for (const std::string& a : LocalAddresses(found))
        m_address->addItem(Q(a));
    if (m_address->count() > 0)
        m_address->setCurrentIndex(0);
    netForm->addRow("IP address:", m_address);
    layout->addWidget(network);
    layout->addWidget(new QLabel("I/O Parameters are only used in online mode and have no effect in replay mode.\n"
                                 "Note that assigned port numbers and IP addresses may not exist on this machine.",
                                 this));
    layout->addWidget(OkCancelButtons(this));
    for (QCheckBox* box : {m_renumber, m_parameters, m_addresses})
        connect(box, &QCheckBox::toggled, this, [this] { enable(); });
    // The boxes got their states before toggled was connected, so the dependent fields are matched
    // to them once here.
    enable();
}

// Greys out the fields that belong to an unticked box. Their contents stay, and accept() still
// reads them; the three flags in the choice travel with them.
void RenumberPortsDialog::enable()
{
    for (QComboBox* list : m_lists)
        list->setEnabled(m_parameters->isChecked());
    m_start->setEnabled(m_renumber->isChecked());
    m_increment->setEnabled(m_renumber->isChecked());
    m_address->setEnabled(m_addresses->isChecked());
}

void RenumberPortsDialog::accept()
{
    RenumberChoice c;
    c.renumber = m_renumber->isChecked();
    c.changeParameters = m_parameters->isChecked();
    c.changeAddresses = m_addresses->isChecked();
    c.start = m_start->text().trimmed().toStdString();
    c.increment = m_increment->currentText().trimmed().toStdString();
    for (int i = 0; i < 4; ++i)
        SetField(c.parameters, i, ComboData(m_lists[i]));
    c.address = m_address->currentText().trimmed().toStdString();
    // A refusal names its field: the message is shown, the focus goes there and the dialog stays
    // open without Renumber having run. The casts give the arms of the conditional a common type,
    // since QLineEdit* and QComboBox* do not convert to each other.
    if (const auto refused = CheckRenumber(c)) {
        Zel::ShowMessage(refused->message, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        (refused->field == RenumberField::Start       ? static_cast<QWidget*>(m_start)
         : refused->field == RenumberField::Increment ? static_cast<QWidget*>(m_increment)
                                                      : static_cast<QWidget*>(m_address))
            ->setFocus();
        return;
    }
    m_changed = Renumber(m_doc, c);
    QDialog::accept();
}

// ---- Related systems ------------------------------------------------------------------

RelatedSystemDialog::RelatedSystemDialog(const std::vector<std::string>& texts, const std::vector<std::int32_t>& values,
                                         QWidget* parent)
    : ResizableDialog(parent)
{
    setObjectName("relatedSystemDialog");
    setWindowTitle("Add Related System");
    auto* layout = new QVBoxLayout(this);
    // The wording follows the number of texts alone: two or more give the plural form, one or none
    // the singular.
    auto* text =
        new QLabel(texts.size() > 1 ? "The driver you just added can also decode the following related systems:\n\n"
                                      "Select a system and add to continue or just press close to stop."
                                    : "The driver you just added can also decode the following related system:\n\n"
                                      "Select the system and add to continue or just press close to stop.",
                   this);
    text->setObjectName("text");
    text->setWordWrap(true);
    layout->addWidget(text);
    m_list = new QListWidget(this);
    m_list->setObjectName("systems");
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Texts and values are paired by index up to the end of the shorter list, so three texts with
    // two values give two rows.
    for (std::size_t i = 0; i < texts.size() && i < values.size(); ++i) {
        auto* row = new QListWidgetItem(Q(texts[i]), m_list);
        row->setData(Qt::UserRole, values[i]);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("Add", this);
    add->setObjectName("add");
    add->setDefault(true);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("close");
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // accept is virtual, so connecting QDialog::accept still runs the override below, which
    // records the choice before the dialog closes.
    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    restoreWindowRect();
}

void RelatedSystemDialog::accept()
{
    // A row can be current without being selected, and then it does not count as chosen. 0 stands
    // for no choice, so a listed value of 0 could not be told apart from it.
    const QListWidgetItem* row = m_list->currentItem();
    m_chosen = row && row->isSelected() ? row->data(Qt::UserRole).toInt() : 0;
    ResizableDialog::accept();
}

}  // namespace Zel::SystemEditors

// ---- The program's entries ------------------------------------------------------

namespace Zel::SystemEditors {

// Closing the dialog gives the same 0 as Add without a selected row.
std::int32_t QtSystemEditors::ChooseRelatedSystem(const std::vector<std::string>& texts,
                                                  const std::vector<std::int32_t>& values)
{
    RelatedSystemDialog dialog(texts, values);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : 0;
}

// An accepted dialog that changed no record returns false, the same as Cancel, so true means that
// records were changed.
bool QtPortCommands::RunChangeIoParameters(const EditorContext& context)
{
    ChangeIoDialog dialog(context.comboSources);
    return dialog.exec() == QDialog::Accepted && dialog.changed() > 0;
}

bool QtPortCommands::RunRenumberIoPorts(const EditorContext& context)
{
    RenumberPortsDialog dialog(context.comboSources);
    return dialog.exec() == QDialog::Accepted && dialog.changed() > 0;
}

}  // namespace Zel::SystemEditors
