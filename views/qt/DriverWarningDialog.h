#pragma once
// The driver warning dialog: the problems found in the set-up, with the
// question whether to fix them now (Yes) or quit (No).
#include <QDialog>

#include "document/DocumentHost.h"

namespace Zel::Views {

class DriverWarningDialog : public QDialog {
    Q_OBJECT
public:
    explicit DriverWarningDialog(const std::string& warnings, QWidget* parent = nullptr);
};

// The document's driver warning dialog; returns IDOK for Yes and IDCANCEL for No, Escape or close.
class QtDriverWarnings : public Zel::Doc::IDriverWarningDialog {
public:
    int Show(const std::string& warnings) override;
};

}  // namespace Zel::Views
