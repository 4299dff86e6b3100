// The sweep's rules on a dialog of plain controls and on a small wizard: sound controls
// give no finding; each faulty one (a field cut after entry or when its page is left, a
// search box that keeps one letter, a box that unticks itself, a date made of the digits of
// another, a kind of control without a rule) gives findings naming it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "app/gui/tests/sweep/ControlSweep.h"
#include "controls/common/IpAddressEdit.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

using Zel::Sweep::ControlSweep;
using Zel::Sweep::SweepPrompt;

namespace {

template <typename W>
W* Add(QDialog& dialog, QFormLayout& form, const char* name, W* w)
{
    w->setObjectName(name);
    form.addRow(QString(name) + ":", w);
    return w;
}

// Sweeps `dialog` as the program's dialogs are swept; the findings by control name.
std::map<std::string, int> Sweep(QDialog& dialog, const char* shots)
{
    auto prompt = std::make_shared<SweepPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    ControlSweep sweep(prompt,
                       std::filesystem::path(TAMSORA_TEST_HOME).parent_path() / "screenshots" / "sweep" / shots);
    sweep.Run("rules", [&] { dialog.exec(); });
    Zel::SetPrompt(previous);
    std::map<std::string, int> found;
    for (const auto& f : sweep.Findings())
        ++found[f.control.substr(f.control.find('"') == std::string::npos ? 0 : f.control.find('"'))];
    EXPECT_GE(sweep.Counts().controls, 1);
    if (::testing::Test::HasFailure() || !found.empty())
        std::printf("%s", sweep.Report().c_str());
    return found;
}

// A page with two names that Back saves and the page shows again when it comes back: one
// kept whole, one cut to eight characters without a word.
class NamesPage : public Zel::Controls::WizardPage {
public:
    NamesPage(int id, std::string& kept, std::string& cut) : WizardPage(id, "Names"), m_kept(kept), m_cut(cut)
    {
        auto* layout = new QVBoxLayout(this);
        m_keptEdit = new QLineEdit(this);
        m_keptEdit->setObjectName("keptName");
        m_cutEdit = new QLineEdit(this);
        m_cutEdit->setObjectName("cutName");
        layout->addWidget(m_keptEdit);
        layout->addWidget(m_cutEdit);
    }
    void activate() override
    {
        WizardPage::activate();
        m_keptEdit->setText(QString::fromStdString(m_kept));
        m_cutEdit->setText(QString::fromStdString(m_cut));
    }
    Zel::Controls::Leave back() override
    {
        m_kept = m_keptEdit->text().toStdString();
        m_cut = m_cutEdit->text().toStdString().substr(0, 8);
        return Zel::Controls::Leave::go();
    }

private:
    std::string& m_kept;
    std::string& m_cut;
    QLineEdit* m_keptEdit;
    QLineEdit* m_cutEdit;
};

}  // namespace

TEST(SweepRules, AWizardPageThatCutsANameWhenLeftIsNamed)
{
    std::string kept = "Hydro", cut = "Hydro";
    Zel::Controls::WizardSheet sheet;
    sheet.setObjectName("namesSheet");
    sheet.addPage(new Zel::Controls::WizardPage(1, "First"));
    sheet.addPage(new NamesPage(2, kept, cut));
    auto prompt = std::make_shared<SweepPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    {
        ControlSweep sweep(prompt, std::filesystem::path(TAMSORA_TEST_HOME).parent_path() / "screenshots" / "sweep" /
                                       "rules-wizard");
        sweep.Run("rules", [&] { sheet.exec(); });
        std::set<std::string> named;
        for (const auto& f : sweep.Findings())
            if (f.reflex.find("come back") != std::string::npos)
                named.insert(f.control);
        EXPECT_EQ(named, (std::set<std::string>{"QLineEdit \"cutName\""})) << sweep.Report();
        EXPECT_GE(sweep.Counts().sweptPages, 2);
    }
    Zel::SetPrompt(previous);
}

TEST(SweepRules, SoundControlsGiveNoFinding)
{
    QDialog dialog;
    dialog.setObjectName("soundControls");
    auto* form = new QFormLayout(&dialog);
    Add(dialog, *form, "name", new QLineEdit(&dialog))->setMaxLength(8);
    Add(dialog, *form, "depth", new QLineEdit(&dialog))->setValidator(new QDoubleValidator(-100, 100, 3, &dialog));
    Add(dialog, *form, "count", new QSpinBox(&dialog))->setRange(0, 100);
    auto* kind = Add(dialog, *form, "kind", new QComboBox(&dialog));
    kind->addItems({"Alpha", "Bravo", "Charlie"});
    Add(dialog, *form, "note", new QPlainTextEdit(&dialog));
    Add(dialog, *form, "active", new QCheckBox("Active", &dialog));
    Add(dialog, *form, "first", new QRadioButton("First", &dialog))->setChecked(true);
    Add(dialog, *form, "second", new QRadioButton("Second", &dialog));
    Add(dialog, *form, "address", new IpAddressEdit(&dialog));
    const auto found = Sweep(dialog, "rules-sound");
    EXPECT_TRUE(found.empty());
}

TEST(SweepRules, EachFaultyControlIsNamed)
{
    QDialog dialog;
    dialog.setObjectName("faultyControls");
    auto* form = new QFormLayout(&dialog);
    // Cut to five characters once the focus leaves, without a word.
    auto* cut = Add(dialog, *form, "cutting", new QLineEdit(&dialog));
    QObject::connect(cut, &QLineEdit::editingFinished, [cut] { cut->setText(cut->text().left(5)); });
    // A search box that keeps the first letter typed.
    auto* search = Add(dialog, *form, "oneLetter", new QComboBox(&dialog));
    search->setEditable(true);
    search->addItems({"Multibeam", "Singlebeam"});
    QObject::connect(search->lineEdit(), &QLineEdit::textEdited,
                     [search](const QString& text) { search->lineEdit()->setText(text.left(1)); });
    // A box that unticks itself.
    auto* stubborn = Add(dialog, *form, "stubborn", new QCheckBox("Stubborn", &dialog));
    QObject::connect(stubborn, &QCheckBox::clicked, [stubborn] { stubborn->setChecked(false); });
    // Qt's date-time box makes "2026-02-30 10:15" typed key by key into another date.
    auto* when = Add(dialog, *form, "dateTime", new QDateTimeEdit(QDateTime(QDate(2026, 1, 1), QTime(10, 0)), &dialog));
    when->setDisplayFormat("yyyy-MM-dd hh:mm");
    // A kind of control the sweep has no rule for.
    Add(dialog, *form, "slider", new QSlider(Qt::Horizontal, &dialog));
    Add(dialog, *form, "sound", new QLineEdit(&dialog));
    const auto found = Sweep(dialog, "rules-faulty");
    for (const char* name : {"\"cutting\"", "\"oneLetter\"", "\"stubborn\"", "\"dateTime\"", "\"slider\""})
        EXPECT_TRUE(found.count(name)) << name << " was not found faulty";
    EXPECT_FALSE(found.count("\"sound\""));
}
