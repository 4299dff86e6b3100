#pragma once
// The sound-velocity profile import dialog: a view over CImportSvpModel.
#include <memory>

#include "controls/common/EntryDialog.h"
#include "foundation/settings/SettingsProvider.h"
#include "soundvelocity/ImportSvp.h"

class QCheckBox;
class QEvent;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Zel::Svp::ui {

class CVelocityProfileChartDraw;

class CDiaImportSvp : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    // metresPerUnit: metres in one survey length unit.
    CDiaImportSvp(const ImportSvpSettings& settings, const std::string& file, double latitude, double metresPerUnit,
                  const std::string& userFormatsPath, IPrompt& prompt, QWidget* parent = nullptr);
    ~CDiaImportSvp() override;

    CImportSvpModel& Model() { return *m_model; }
    // Where the options are kept (by default the user settings, section
    // "Import Svp Dialog"); the stored options replace the given ones at once.
    void SetSettingsStore(std::unique_ptr<ISettingsProvider> store);

    void ChooseFile(const std::string& path);
    // Without an existing file the file dialog comes first; cancelling it ends the import.
    int exec() override;
    void Refresh();

private:
    // Enter in the file field reads the typed file, never imports.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The file field's text, when it names another file than the one read, becomes the file.
    void TakeTypedFile();
    void CreateControls();
    QDialogButtonBox* LayOut(QPushButton* browse, QPushButton* view);
    void ConnectControls(QPushButton* browse, QPushButton* view, QDialogButtonBox* buttons);
    void Browse();
    void FormatChanged(int index);
    void OptionsChanged();
    void ReadOptions();
    void DoImport();
    // The options changed: the count of what the import keeps and the skipped lines again.
    void PreviewChanged();
    void ShowOptions();
    // The layout editor on the user formats, as the format list's last entry runs it.
    int RunLayoutEditor();

    std::unique_ptr<CImportSvpModel> m_model;
    std::unique_ptr<ISettingsProvider> m_store;
    std::string m_userFormatsPath;
    bool m_taking = false;  // a typed file is refused: the message's focus change takes nothing
    QLabel* m_statusIcon;
    QLabel* m_entriesIcon;
    QWidget* m_legendBox;
    QLineEdit* m_file;
    QComboBox* m_formats;
    QLabel* m_status;
    QLabel* m_entries;
    QLabel* m_contents;
    QLabel* m_limits;
    QPlainTextEdit* m_skipped;
    QLabel* m_method;
    QLabel* m_legend;
    CVelocityProfileChartDraw* m_chart;
    QCheckBox* m_useInterval;
    QDoubleSpinBox* m_interval;
    QCheckBox* m_applyOffset;
    QDoubleSpinBox* m_offset;
    QCheckBox* m_convert;
    QCheckBox* m_duplicates;
    QCheckBox* m_density;
    QCheckBox* m_filterCast;
    QRadioButton* m_downcast;
    QRadioButton* m_upcast;
    QPushButton* m_import;
    bool m_filling = false;
};

}  // namespace Zel::Svp::ui
