/*
 * Builds the wizard for a template's general item, with pages for line, project, company and media
 * data. GeneralPage runs the common cycle: showing a page creates its missing blocks and loads the
 * fields, and leaving it stores them. The pages work on one GeneralSheetModel owned by the sheet
 * and exchange whole structures with it. Refusals travel as message text, where empty means
 * stored. RunGeneralSheet gives the item to its caller after Finish.
 */
#include "survey-editors/GeneralSheet.h"

#include "controls/common/FieldLength.h"
#include "controls/common/MaskedLineEdit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <charconv>

#include "controls/wizard/Bindings.h"
#include "controls/wizard/WizardPage.h"
#include "document/EditorContext.h"
#include "document/TemplateModel.h"
#include "platform/Prompt.h"

namespace Zel::SurveyEditors {

namespace {

using Zel::Controls::Leave;
using Zel::Controls::WizardPage;
using namespace Zel::General;

// A maxLength of 0 leaves the field without a limit set here. Adding the row hands the edit to the
// form's widget, so no one has to delete it.
QLineEdit* AddEdit(QFormLayout* form, const QString& label, const char* name, int maxLength = 0)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (maxLength > 0)
        Zel::Controls::LimitFieldLength(edit, maxLength);
    form->addRow(label, edit);
    return edit;
}

// The blanks of the date mask "####-##-##".
constexpr const char* kNoDate = "    -  -  ";

// A date typed over its mask "####-##-##", as a masked edit takes it: digits overwrite the date
// shown and the separators stay.
MaskedLineEdit* AddDateEdit(QFormLayout* form, const QString& label, const char* name)
{
    auto* edit = new MaskedLineEdit;
    edit->setObjectName(name);
    edit->SetDate(0, 0, 0);  // the date kind first; its mask then brings the format
    edit->SetMask({}, false);
    // An emptied field shows the mask's blanks again, ready to be typed over.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // Setting the blanks changes the text and calls this handler again. The text is no longer
        // empty then, so it stops after one round.
        if (text.isEmpty())
            edit->SetMaskedText(kNoDate);
    });
    form->addRow(label, edit);
    return edit;
}

// A date not given (all zero) shows the mask's blanks.
void ShowDate(MaskedLineEdit* edit, const Date& date)
{
    if (date == Date{})
        edit->SetMaskedText(kNoDate);
    else
        edit->SetDate(date.year, date.month, date.day);
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// The date of a date field; a text that is no date is refused with a message
// naming the field, and the field keeps the text and gets the focus.
std::optional<Date> DateOf(QLineEdit* edit, const std::string& field, std::string& message)
{
    const std::optional<Date> date = ReadDateField(Text(edit));
    // The first refusal wins. If Start Date and End Date are both wrong, the second call finds the
    // message filled and leaves both the text and the focus with Start Date.
    if (!date && message.empty()) {
        message = DateFieldMessage(field, Text(edit));
        edit->setFocus();
        edit->selectAll();
    }
    return date;
}

// A page over blocks of the general item: adds the missing ones when shown,
// saves on leaving and stays on Next and Finish when a value is refused.
class GeneralPage : public WizardPage {
public:
    GeneralPage(GeneralSheetModel& model, int id, const QString& caption, bool back, bool next,
                std::initializer_list<ItemBlockType> blocks)
        : WizardPage(id, caption), m_model(model), m_back(back), m_next(next), m_blocks(blocks)
    {
        // The layout is created here so that the constructors of the derived pages can add their
        // rows to m_form straight away.
        m_form = new QFormLayout(this);
    }

    void activate() override
    {
        // The third button, Finish, is offered on each of these pages, so the user can end the
        // wizard without visiting the rest.
        setWizardButtons(m_back, m_next, true);
        // Has to come before load, which reads from the blocks.
        m_model.EnsureBlocks(m_blocks);
        load();
    }
    // Back moves in any case; values that pass the checks are kept.
    Leave back() override
    {
        // The message is dropped on purpose, as a refused value must not block the way back. A
        // refused date still moves the focus to its field.
        store();
        return Leave::go();
    }
    bool save(bool validate) override
    {
        const std::string message = store();
        if (message.empty())
            return true;
        // validate decides just whether the user is told. A refused value gives false in both
        // cases, and the caller then stays on the page.
        if (validate)
            ShowMessage(message, caption().toStdString(), MB_OK | MB_ICONWARNING);
        return false;
    }

protected:
    // Called from activate and not from this constructor, because the derived constructors create
    // the edits that it fills.
    virtual void load() = 0;
    // The model's message for a refused value; empty when stored.
    virtual std::string store() = 0;

    GeneralSheetModel& m_model;
    QFormLayout* m_form;

private:
    bool m_back, m_next;
    // Kept as a vector because the array behind an initializer_list does not outlive the
    // constructor call, while activate needs the types each time the page is shown.
    std::vector<ItemBlockType> m_blocks;
};

class LinePage : public GeneralPage {
public:
    // As the first page it offers no Back, and its empty list means that it asks for no blocks.
    explicit LinePage(GeneralSheetModel& model) : GeneralPage(model, kLinePage, "Line Information", false, true, {})
    {
        m_name = AddEdit(m_form, "&Name:", "lineName", 80);
        m_sequence = AddEdit(m_form, "&Sequence:", "lineSequence", 5);
        m_description = AddEdit(m_form, "&Description, Line Type, Planning:", "lineDescription", 30);
    }

protected:
    void load() override
    {
        const LineInfo line = m_model.GetLine();
        m_name->setText(ToQString(line.name));
        m_sequence->setText(QString::number(line.sequence));
        m_description->setText(ToQString(line.description));
    }
    std::string store() override
    {
        const std::string text = Text(m_sequence);
        std::uint32_t sequence = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), sequence);
        // The whole text has to be a number: "12a" stops at the a, while "-1" and " 5" fail at
        // once because the type is unsigned and blanks are not skipped. "0012" is taken as 12.
        // "10000" fits the five characters but is above the limit.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || sequence > 9999)
            return Zel::Controls::FieldMessage(m_sequence, "Please enter an integer between 0 and 9999.");
        return m_model.SetLine({Text(m_name), sequence, Text(m_description)});
    }

private:
    QLineEdit *m_name, *m_sequence, *m_description;
};

class ProjectPage : public GeneralPage {
public:
    explicit ProjectPage(GeneralSheetModel& model)
        : GeneralPage(model, kProjectPage, "Project Information", true, true, {2, 3})
    {
        m_identifier = AddEdit(m_form, "&Identifier:", "projectIdentifier", 8);
        m_name = AddEdit(m_form, "&Name:", "projectName", 25);
        m_start = AddDateEdit(m_form, "&Start Date:", "projectStart");
        m_end = AddDateEdit(m_form, "&End Date:", "projectEnd");
        m_description = AddEdit(m_form, "&Description, Survey Type, Location:", "projectDescription", 52);
    }

protected:
    void load() override
    {
        const ProjectInfo p = m_model.GetProject();
        m_identifier->setText(ToQString(p.identifier));
        m_name->setText(ToQString(p.name));
        ShowDate(m_start, p.start);
        ShowDate(m_end, p.end);
        m_description->setText(ToQString(p.description));
    }
    std::string store() override
    {
        std::string refused;
        const std::optional<Date> start = DateOf(m_start, "Start Date", refused);
        const std::optional<Date> end = DateOf(m_end, "End Date", refused);
        // Both dates are read before this check, and it guards the dereferences below. While one
        // is refused nothing of this page reaches the model, so a changed name or description
        // stays in its field only.
        if (!start || !end)
            return refused;
        return m_model.SetProject({Text(m_identifier), Text(m_name), *start, *end, Text(m_description)});
    }

private:
    QLineEdit *m_identifier, *m_name, *m_description;
    MaskedLineEdit *m_start, *m_end;
};

class CompanyPage : public GeneralPage {
public:
    explicit CompanyPage(GeneralSheetModel& model)
        : GeneralPage(model, kCompanyPage, "Company Information", true, true, {5, 6, 7, 8})
    {
        // The position in m_edits is the position in CompanyInfo::names. Load and store copy by
        // index, so reordering these lines would put a company into another one's field.
        m_edits[0] = AddEdit(m_form, "&Client:", "client", 52);
        m_edits[1] = AddEdit(m_form, "&Geophysical Contractor:", "geophysicalContractor", 52);
        m_edits[2] = AddEdit(m_form, "&Positioning Contractor:", "positioningContractor", 52);
        // The shortcut is on the r because the label above already uses P.
        m_edits[3] = AddEdit(m_form, "Positioning P&rocessing Contractor:", "processingContractor", 52);
    }

protected:
    void load() override
    {
        const CompanyInfo c = m_model.GetCompany();
        for (std::size_t i = 0; i < 4; ++i)
            m_edits[i]->setText(ToQString(c.names[i]));
    }
    std::string store() override
    {
        CompanyInfo c;
        for (std::size_t i = 0; i < 4; ++i)
            c.names[i] = Text(m_edits[i]);
        // The page checks nothing itself, so a refusal can come only from the model.
        return m_model.SetCompany(c);
    }

private:
    std::array<QLineEdit*, 4> m_edits{};
};

class MediaPage : public GeneralPage {
public:
    // The last page, hence no Next.
    explicit MediaPage(GeneralSheetModel& model)
        : GeneralPage(model, kMediaPage, "Media and Format Specification", true, false, {4})
    {
        m_issued = AddDateEdit(m_form, "&Date of Issue:", "mediaIssued");
        m_by = AddEdit(m_form, "&Prepared by:", "mediaPreparedBy", 17);
        m_label = AddEdit(m_form, "&Media Label:", "mediaLabel", 11);
        m_format = AddEdit(m_form, "&Format Name:", "mediaFormat", 12);
        m_revision = AddEdit(m_form, "&Revision Code:", "mediaRevision", 8);
    }

protected:
    void load() override
    {
        const MediaInfo m = m_model.GetMedia();
        ShowDate(m_issued, m.issued);
        m_by->setText(ToQString(m.preparedBy));
        m_label->setText(ToQString(m.label));
        m_format->setText(ToQString(m.format));
        // The revision is not held as typed: FormatRevision makes the text shown here and
        // ParseRevision reads it back in store, so the two have to agree on the form.
        m_revision->setText(ToQString(FormatRevision(m.revision)));
    }
    std::string store() override
    {
        std::string refused;
        const std::optional<Date> issued = DateOf(m_issued, "Date of Issue", refused);
        if (!issued)
            return refused;
        // The label goes before the preparer here although the form shows them the other way
        // round. Both are strings, so the compiler would not notice a swap.
        return m_model.SetMedia({*issued, Text(m_label), Text(m_by), Text(m_format), ParseRevision(Text(m_revision))});
    }

private:
    MaskedLineEdit* m_issued;
    QLineEdit *m_by, *m_label, *m_format, *m_revision;
};

}  // namespace

// The pages keep references to m_model, so it is built before them from the given items. The order
// of the addPage calls is the wizard's order and has to match the button flags: the line page has
// no Back and the media page no Next.
GeneralSheet::GeneralSheet(const CItemDataArray& items, QWidget* parent)
    : WizardSheet(Mode::Wizard, parent), m_model(items)
{
    setObjectName("generalSheet");
    setTitleText("Property Sheet");
    addPage(new LinePage(m_model));
    addPage(new ProjectPage(m_model));
    addPage(new CompanyPage(m_model));
    addPage(new MediaPage(m_model));
}

Zel::Doc::EditedItem QtSurveyItemEditors::RunGeneralSheet(const EditorContext& context)
{
    Zel::Doc::EditedItem result;
    try {
        // The try covers building the sheet as well as running it, so an invalid_argument from
        // either ends in the message below instead of leaving this method.
        GeneralSheet sheet(context.model.items);
        sheet.exec();
        // If the wizard is left without Finish, the result goes back as it was constructed and no
        // item is taken from the model.
        if (sheet.finished()) {
            result.end = Zel::Doc::EditorEnd::Finish;
            result.item = sheet.model().TakeItem();
        }
    } catch (const std::invalid_argument&) {
        ShowMessage("The template has no general item.", "Property Sheet", MB_OK | MB_ICONWARNING);
    }
    return result;
}

}  // namespace Zel::SurveyEditors
