#pragma once
// The port dialogs of the main window and the offer of related systems.
// The port dialogs change the document's system records in place on OK; they
// read the serial-port lists from the drop-down sources (which reach the
// template's data too).
#include "controls/common/EntryDialog.h"

#include "controls/common/ResizableDialog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/PortCommands.h"
#include "foundation/settings/NetworkUtils.h"
#include "system-editors/core/PortRules.h"

class ComboSources;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace Zel::SystemEditors {

class ChangeIoDialog : public Zel::Controls::EntryDialog {
public:
    // `ports`: the machine's COM ports (read from the system when not given).
    ChangeIoDialog(ComboSources& doc, std::optional<std::vector<std::uint32_t>> ports = std::nullopt,
                   QWidget* parent = nullptr);
    void accept() override;
    // After OK: the number of system records changed.
    int changed() const { return m_changed; }

private:
    void oldPortChosen();
    void newPortChosen();
    LineParameters newSelection() const;
    void fillNew(const LineParameters& p);

    ComboSources& m_doc;
    QComboBox* m_oldPort;
    QComboBox* m_old[4];
    QComboBox* m_newPort;
    QComboBox* m_new[4];
    int m_changed = 0;
};

class RenumberPortsDialog : public Zel::Controls::EntryDialog {
public:
    // `adapters`: the machine's network adapters (read from the system when not given).
    RenumberPortsDialog(ComboSources& doc, std::optional<std::vector<NetworkAdapterInfo>> adapters = std::nullopt,
                        QWidget* parent = nullptr);
    void accept() override;
    int changed() const { return m_changed; }

private:
    void enable();

    ComboSources& m_doc;
    QCheckBox* m_renumber;
    QCheckBox* m_parameters;
    QCheckBox* m_addresses;
    QLineEdit* m_start;
    QComboBox* m_increment;
    QComboBox* m_lists[4];
    QComboBox* m_address;
    int m_changed = 0;
};

class RelatedSystemDialog : public ResizableDialog {
public:
    RelatedSystemDialog(const std::vector<std::string>& texts, const std::vector<std::int32_t>& values,
                        QWidget* parent = nullptr);
    void accept() override;
    // After Add: the chosen value, 0 without a row.
    std::int32_t chosen() const { return m_chosen; }

private:
    QListWidget* m_list;
    std::int32_t m_chosen = 0;
};

// The port commands of the program: the two dialogs above.
class QtPortCommands : public Zel::Doc::IPortCommands {
public:
    bool RunChangeIoParameters(const EditorContext& context) override;
    bool RunRenumberIoPorts(const EditorContext& context) override;
};

}  // namespace Zel::SystemEditors
