#pragma once
// The sub-bottom profiler page: the carrying object and the transducer channels.
#include "controls/wizard/WizardPage.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageParamSBP : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamSBP(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave back() override;
    bool save(bool validate) override;

private:
    std::span<std::uint8_t> profiler() const;
    int selectedIndex() const;
    void fillList(int select);
    void updateStates();
    void storeSlot();
    void onObjectChanged();

    CSystemWizSheet& m_sheet;
    bool m_filling = false;
    int m_current = -1;
    QComboBox* m_object = nullptr;
    QPushButton* m_newObject = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_editNode = nullptr;
    QGroupBox* m_slotBox = nullptr;
    QComboBox* m_slot = nullptr;
};

}  // namespace Zel::SystemEditors
