#pragma once
// What the walks through every system type answer as a user does: the first entry of each
// list, the first node, an observation at a node, the dialogs a page opens.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/gui/tests/ProgramWalk.h"
#include "controls/common/EntryDialog.h"
#include "controls/grid/GridModel.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardSheet.h"

namespace Zel::TestSupport {

// Selects the first entry of a combo box of the dialog that has none chosen.
inline void ChooseFirstEntries(QDialog& dialog)
{
    for (auto* combo : dialog.findChildren<QComboBox*>())
        if (combo->isEnabled() && combo->isVisibleTo(&dialog) && combo->currentIndex() < 0 && combo->count() > 0) {
            combo->setCurrentIndex(0);
            emit combo->activated(0);
        }
}

// Answers the modal dialogs of the given object names as they come, with the act
// given for each, while it lives.
class ModalAnswers {
public:
    explicit ModalAnswers(std::map<QString, std::function<void(QDialog&)>> acts) : m_acts(std::move(acts))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    const std::vector<std::string>& answered() const { return m_answered; }
    void clear() { m_answered.clear(); }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_busy)
            return;
        const bool sheet = dialog->inherits("Zel::Controls::WizardSheet");
        if (sheet && dialog->objectName() == "systemWizard")
            return;
        QDialog* outer = m_busy;
        m_busy = dialog;
        m_answered.push_back(dialog->objectName().toStdString());
        // A dialog the walk does not know is cancelled; its name tells what was asked.
        if (const auto it = m_acts.find(dialog->objectName()); it != m_acts.end())
            it->second(*dialog);
        else if (sheet)
            CompleteSheet(static_cast<Zel::Controls::WizardSheet&>(*dialog));
        if (dialog->isVisible())
            Zel::Controls::DiscardDialog(*dialog);
        m_busy = outer;
    }

    // A sheet the system's pages open (a reference station): the first entry of every
    // list, then Next until Finish closes it.
    static void CompleteSheet(Zel::Controls::WizardSheet& sheet)
    {
        Zel::Controls::SheetHarness h(sheet);
        for (int page = 0; page < 8 && !h.closed(); ++page) {
            ChooseFirstEntries(sheet);
            if (h.buttons().finish && h.finish())
                return;
            if (!h.next())
                return;
        }
    }

    std::map<QString, std::function<void(QDialog&)>> m_acts;
    QTimer m_timer;
    QDialog* m_busy = nullptr;
    std::vector<std::string> m_answered;
};

// The Select Nodes dialog: the first node offered.
inline void ChooseFirstNode(QDialog& d)
{
    if (auto* nodes = d.findChild<QListWidget*>("nodes"); nodes && nodes->count() > 0)
        nodes->setCurrentRow(0);
    Zel::TestWalk::PressOk(d);
}

// What every page gets: the object (by its data) where one is asked for, the first entry of a
// node, transducer, sensor or system list without one, the same in a grid, and a slot.
inline void FillCommonChoices(Zel::Controls::SheetHarness& h, int object)
{
    for (const char* placement : {"location", "object"})
        if (auto* combo = Zel::TestWalk::Usable<QComboBox>(h, placement); combo && combo->currentIndex() < 0)
            h.selectData(placement, object);
    for (const char* node : {"node", "transducer", "antenna", "atNode", "sensor", "multibeam"})
        if (auto* combo = Zel::TestWalk::Usable<QComboBox>(h, node);
            combo && combo->currentIndex() < 0 && combo->count() > 0)
            h.selectIndex(node, 0);
    // A grid's drop-down cells without a choice: the ship, else the first entry. A choice
    // may rebuild the grid, so the rows are read again after each.
    if (auto* grid = h.page() ? h.page()->findChild<GridView*>("grid") : nullptr) {
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row) {
            const GridCell* cell = grid->gridModel()->cell(row, 1);
            if (!cell || cell->options.isEmpty() || cell->options.contains(cell->text))
                continue;
            grid->gridModel()->setText(row, 1, cell->options.contains("Ship") ? "Ship" : cell->options.front());
            emit grid->cellEdited(row, 1);
        }
    }
    // A slot the driver's decoding needs.
    if (auto* slot = Zel::TestWalk::Usable<QComboBox>(h, "slot");
        slot && slot->isEditable() && slot->currentText().isEmpty())
        h.setText("slot", slot->count() > 0 ? slot->itemText(0) : QString("1"));
}

// An observation at a node of the ship: a type that needs no other node when there is
// one, else the first with a node to observe added.
inline void AddFirstObservation(QDialog& d)
{
    if (auto* type = d.findChild<QComboBox*>("type")) {
        int chosen = -1;
        for (const char* kind : {"Easting", "Latitude", "Composite", "Depth", "Bearing"})
            for (int i = 0; i < type->count() && chosen < 0; ++i)
                if (type->itemText(i).contains(kind, Qt::CaseInsensitive))
                    chosen = i;
        chosen = std::max(chosen, 0);
        type->setCurrentIndex(chosen);
        emit type->activated(chosen);
    }
    ChooseFirstEntries(d);
    auto* toNodes = d.findChild<QTreeWidget*>("toNodes");
    if (auto* add = d.findChild<QPushButton*>("add");
        add && add->isEnabled() && toNodes && toNodes->isEnabled() && !toNodes->topLevelItemCount()) {
        ModalAnswers nested({{"selectNodes", ChooseFirstNode}});  // a timer of its own runs in the dialog's loop
        add->click();
    }
    if (auto* name = d.findChild<QLineEdit*>("name"); name && name->isEnabled() && name->text().isEmpty()) {
        QTest::keyClicks(name, "Observed");
        if (auto* apply = d.findChild<QPushButton*>("applyName"); apply && apply->isEnabled())
            apply->click();
    }
    Zel::TestWalk::PressOk(d);
}

}  // namespace Zel::TestSupport
