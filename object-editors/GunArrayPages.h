#pragma once
// The four gun array pages of the object wizard: geometry, parameters, the
// gun list and the depth sensor list. They edit blocks 54, 55 and 57 of the
// working copy.
#include <vector>

#include "controls/wizard/WizardPage.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace Zel::ObjectEditors {

class ObjectSheetModel;

class GunPageGeometry : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit GunPageGeometry(ObjectSheetModel& object);
    void activate() override;
    bool save(bool validate) override;
    Zel::Controls::Leave back() override;

private:
    ObjectSheetModel& m_object;
    std::vector<QLineEdit*> m_edits;  // vessel x y z, sea x y z, centre x y
    std::vector<QWidget*> m_units;
};

class GunPageParameters : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit GunPageParameters(ObjectSheetModel& object);
    void activate() override;
    bool save(bool validate) override;
    Zel::Controls::Leave back() override;

private:
    ObjectSheetModel& m_object;
    QComboBox *m_pressureUnit, *m_volumeUnit, *m_depthUnit;
    QLineEdit *m_pressure, *m_guns, *m_sensors;
};

// The gun list (sensors false) or the depth sensor list (sensors true).
class GunPageList : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    GunPageList(ObjectSheetModel& object, bool sensors);
    void activate() override;
    // "&Edit...": the first selected row in its dialog.
    void editSelected();

private:
    void fill();
    ObjectSheetModel& m_object;
    bool m_sensors;
    QTreeWidget* m_list;
    QPushButton* m_edit;
};

}  // namespace Zel::ObjectEditors
