#pragma once
// The bundle sensor page: the compasses, depth sensors or auxiliary sensors
// of a bundle system, listed along their object, each edited in a grid.
#include <cstdint>
#include <vector>

#include "controls/wizard/WizardPage.h"
#include "system-editors/core/BundleRules.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageParamBundle : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamBundle(CSystemWizSheet& sheet);
    void activate() override;
    Zel::Controls::Leave back() override;
    bool finish() override;

private:
    int mode() const;
    CItemData* current() const;
    void refreshList();
    void buildRows();
    void fillGrid();
    // Copies the grid into the current sensor; false (after the refusal, with the
    // edited row's cell focused) when a number cell cannot be taken.
    bool copyCells(int editedRow = -1);
    void enableControls(bool on);
    void onObjectChanged();
    void add();
    void remove();
    void nodeCommand(bool edit);

    CSystemWizSheet& m_sheet;
    std::vector<BundleRow> m_rows;
    int m_current = -1;  // item index of the current sensor
    bool m_filling = false;

    QComboBox* m_object;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_newNode;
    QPushButton* m_editNode;
    QListWidget* m_list;
    QTableWidget* m_grid;
};

}  // namespace Zel::SystemEditors
