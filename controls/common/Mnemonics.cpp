/*
 * Gives the labels, buttons and group boxes of a window working mnemonics that do not clash. An
 * application-wide filter acts when a window is shown: ApplyMnemonics first ties labels to their
 * inputs, then MakeMnemonicsUnique moves clashing marks to free letters. That order matters,
 * because a label counts as a mnemonic holder only once it has a buddy. The same filter stops
 * Alt+key presses from typing into a field. SharedMnemonics and LiteralMnemonicTexts change
 * nothing and only report what is left.
 */
#include "controls/common/Mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <map>
#include <utility>

#include "tamsora/Version.h"

namespace Zel::Controls {

namespace {

bool IsPlainText(const QLabel& label)
{
    // In rich text '&' starts an entity, so such labels are left alone. For AutoText the choice
    // follows Qt's own guess from the text.
    switch (label.textFormat()) {
    case Qt::PlainText: return true;
    case Qt::AutoText: return !Qt::mightBeRichText(label.text());
    default: return false;
    }
}

// A widget that can take the focus for a label: the widget itself, or its
// first child that can (a composite input such as the IP address control).
QWidget* FocusTarget(QWidget* w)
{
    // A label is refused even when it accepts the focus, as one with selectable text does;
    // otherwise one label could become the buddy of another.
    if (!w || qobject_cast<QLabel*>(w))
        return nullptr;
    if (w->focusPolicy() != Qt::NoFocus)
        return w;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // Child windows such as popups are children in the object tree but not part of this
        // control.
        if (child->isWindow() || qobject_cast<QLabel*>(child))
            continue;
        if (child->focusPolicy() != Qt::NoFocus)
            return child;
    }
    return nullptr;
}

// Searches a nested layout depth first and gives the first target in it. Null items and spacers
// give null, so callers may pass an empty cell straight in.
QWidget* FocusTarget(QLayoutItem* item)
{
    if (!item)
        return nullptr;
    if (QWidget* w = item->widget())
        return FocusTarget(w);
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = FocusTarget(l->itemAt(i)))
                return w;
    return nullptr;
}

// The layout below `layout` that holds `w` as a direct item, with its index.
std::pair<QLayout*, int> ContainingLayout(QLayout* layout, QWidget* w)
{
    if (!layout)
        return {nullptr, -1};
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return {layout, i};
        // item->layout() is null for a widget or a spacer, which ends the recursion through the
        // check at the top.
        if (auto found = ContainingLayout(item->layout(), w); found.first)
            return found;
    }
    return {nullptr, -1};
}

// The input that follows the label in its layout.
QWidget* FollowingInput(QLabel* label)
{
    QWidget* parent = label->parentWidget();
    if (!parent)
        return nullptr;
    const auto [layout, index] = ContainingLayout(parent->layout(), label);
    if (!layout)
        return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        // Only a label in the label column has a field to go with; one in the field column or
        // spanning the row gets none.
        if (role == QFormLayout::LabelRole)
            return FocusTarget(form->itemAt(row, QFormLayout::FieldRole));
        return nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // Starts behind the label's own span: a label in column 0 that spans 2 columns looks from
        // column 2 on. Empty cells and further labels are passed over, but the search never leaves
        // the row.
        for (int c = column + columnSpan; c < grid->columnCount(); ++c)
            if (QWidget* w = FocusTarget(grid->itemAtPosition(row, c)))
                return w;
        return nullptr;
    }
    // Looks only at later items of this same layout, not at what follows the layout in its parent.
    for (int i = index + 1; i < layout->count(); ++i)
        if (QWidget* w = FocusTarget(layout->itemAt(i)))
            return w;
    return nullptr;
}

void ApplyToLabel(QLabel* label)
{
    if (label->buddy() || !IsPlainText(*label) || !HasMnemonicMarks(label->text()))
        return;
    if (QWidget* input = FollowingInput(label))
        label->setBuddy(input);
    else
        label->setText(StripMnemonic(label->text()));
}

// The controls of a window whose text may carry a mnemonic, with their text.
QString MnemonicText(const QWidget* w)
{
    // A label without a buddy has no working mnemonic, so it gives an empty text and reserves no
    // letter.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->buddy() && IsPlainText(*label) ? label->text() : QString();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    return {};
}

void SetControlText(QWidget* w, const QString& text)
{
    // Has to test the same types in the same order as MnemonicText, so that a text is written back
    // to the property it was read from.
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
}

// The controls shown in `window` that carry a mnemonic: `keep` first, then the push buttons
// (the window's commands), then the others, each in their order.
QList<QWidget*> MnemonicControls(QWidget* window, const QList<QWidget*>& keep)
{
    QList<QWidget*> out;
    for (QWidget* w : keep)
        if (w && w->isVisibleTo(window) && !MnemonicOf(MnemonicText(w)).isNull())
            out << w;
    // Two passes over the same children: push buttons on the first, everything else on the second.
    for (const bool buttons : {true, false})
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Leaves out the controls of child windows, which have mnemonics of their own, and
            // those already taken from `keep`. isVisibleTo also holds for controls of a window
            // that is not on screen yet. Disabled controls are not left out.
            if (w->window() != window || out.contains(w) || !w->isVisibleTo(window) ||
                (qobject_cast<QPushButton*>(w) != nullptr) != buttons)
                continue;
            if (!MnemonicOf(MnemonicText(w)).isNull())
                out << w;
        }
    return out;
}

// `text` with its mark moved before the first character not in `used`; the marks stripped when none is free.
QString WithFreeMnemonic(const QString& text, const QString& used)
{
    // `used` holds lower-case letters. With "s" used, "&Save" becomes "S&ave": the first pass
    // finds no free word start, the second takes the 'a'.
    const QString plain = StripMnemonic(text);
    // Word starts first, then any letter or digit.
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar c = plain[i];
            if (!c.isLetterOrNumber() || used.contains(c.toLower()))
                continue;
            if (pass == 0 && i > 0 && plain[i - 1].isLetterOrNumber())
                continue;
            QString out = plain;
            // Literal ampersands are doubled again, or one before a letter would turn into a mark.
            out.replace("&", "&&");
            // The index in the escaped text: every "&" before it doubled.
            const qsizetype at = i + plain.left(i).count('&');
            // For "R&D run" with r and d used, the free 'u' has index 5; one '&' stands before it,
            // so the mark goes in at 6 and gives "R&&D r&un".
            return out.insert(at, '&');
        }
    QString out = plain;
    return out.replace("&", "&&");
}

bool IsAltKey(const QKeyEvent& key)
{
    // Ctrl+Alt, which is how AltGr can arrive, and combinations with Meta are left alone because
    // they may type a character or be shortcuts. Alt pressed by itself has no text and does not
    // count.
    const Qt::KeyboardModifiers m = key.modifiers() & ~Qt::KeypadModifier;
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) && !key.text().isEmpty() &&
           key.text()[0].isLetterOrNumber();
}

class MnemonicFilter : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, so it sees the events of every object; returning true keeps an
    // event from its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An Alt+key that reached a control as a key press was no enabled control's mnemonic:
        // it types nothing.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() && IsAltKey(*static_cast<QKeyEvent*>(event)) &&
            !qobject_cast<QMenu*>(watched) && !qobject_cast<QMenuBar*>(watched))
            return true;
        // A label's mnemonic does nothing while its field is greyed.
        if (event->type() == QEvent::Shortcut)
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->buddy() && !label->buddy()->isEnabled())
                return true;
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                // Labels need their buddies before the letters are compared, as MnemonicText
                // ignores a label without one.
                ApplyMnemonics(w);
                MakeMnemonicsUnique(w);
                // A window without a title would show whatever the desktop makes of the program file's name.
                const Qt::WindowType type = w->windowType();
                // Other window types, such as popups, tool tips and tool windows, keep their empty
                // title.
                if (w->windowTitle().isEmpty() && (type == Qt::Window || type == Qt::Dialog))
                    w->setWindowTitle(TAMSORA_PRODUCT_NAME);
            }
        }
        // The Show event itself still has to reach the window.
        return false;
    }
};

}  // namespace

bool HasMnemonicMarks(const QString& text)
{
    // Stops one short of the end because a mark needs a character after it; a trailing '&' or the
    // one in "A & B" is plain text.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&' || text[i + 1].isLetterOrNumber())
            return true;
    }
    return false;
}

QString StripMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && (text[i + 1] == '&' || text[i + 1].isLetterOrNumber())) {
            // For "&&a" the step lands on the second '&', which is copied and not looked at again,
            // so the result is "&a".
            ++i;  // the mark goes; the character after it stays
        }
        out += text[i];
    }
    return out;
}

void SetMnemonicText(QLabel* label, const QString& text, QWidget* buddy)
{
    if (buddy && HasMnemonicMarks(text)) {
        label->setText(text);
        label->setBuddy(buddy);
    } else {
        label->setText(StripMnemonic(text));
    }
}

void ApplyMnemonics(QWidget* root)
{
    if (!root)
        return;
    // findChildren does not include the root itself.
    if (auto* label = qobject_cast<QLabel*>(root))
        ApplyToLabel(label);
    for (QLabel* label : root->findChildren<QLabel*>())
        ApplyToLabel(label);
}

QChar MnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled '&' is skipped as a pair, so "R&&D &x" gives 'x' and not 'd'. The first real
        // mark wins.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber())
            return text[i + 1].toLower();
    }
    return {};
}

void MakeMnemonicsUnique(QWidget* window, const QList<QWidget*>& keep)
{
    if (!window)
        return;
    const QList<QWidget*> controls = MnemonicControls(window, keep);
    QString used;
    QList<QWidget*> moved;
    // All letters that can stay are collected before any mark is moved. With "&Next >", "&Name"
    // and "N&ew" in that order, n and e are reserved first, and "&Name" then becomes "N&ame".
    // Moving marks in this loop could hand out a letter that a later control already holds.
    for (QWidget* w : controls) {
        const QChar m = MnemonicOf(MnemonicText(w));
        if (used.contains(m))
            moved << w;
        else
            used += m;
    }
    for (QWidget* w : moved) {
        const QString text = WithFreeMnemonic(MnemonicText(w), used);
        SetControlText(w, text);
        const QChar m = MnemonicOf(text);
        // Reserves the new letter against the remaining moved controls; it is null when no letter
        // was free.
        if (!m.isNull())
            used += m;
    }
}

QStringList SharedMnemonics(QWidget* window)
{
    QStringList out;
    if (!window)
        return out;
    std::map<QChar, QStringList> byLetter;
    for (QWidget* w : MnemonicControls(window, {}))
        byLetter[MnemonicOf(MnemonicText(w))] << StripMnemonic(MnemonicText(w));
    // The map is sorted, so the lines come out in order of their letter.
    for (const auto& [letter, texts] : byLetter)
        if (texts.size() > 1)
            out << QString("%1: %2").arg(letter).arg(texts.join(", "));
    return out;
}

void InstallMnemonicFilter(QApplication& app)
{
    // The application owns the filter, and the QPointer turns null when it is destroyed; a later
    // call then installs a new one, while a repeated call does nothing.
    static QPointer<MnemonicFilter> filter;
    if (!filter) {
        filter = new MnemonicFilter(&app);
        app.installEventFilter(filter);
    }
}

QStringList LiteralMnemonicTexts(QWidget* root)
{
    QStringList out;
    if (!root)
        return out;
    auto check = [&](QWidget* w) {
        // Only a window shows its title, so titles of child widgets are not checked.
        if (w->isWindow() && HasMnemonicMarks(w->windowTitle()))
            out << QString("%1 (title): %2").arg(w->objectName(), w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w))
            if (!label->buddy() && IsPlainText(*label) && HasMnemonicMarks(label->text()))
                out << QString("%1: %2").arg(label->objectName(), label->text());
    };
    check(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        check(w);
    return out;
}

}  // namespace Zel::Controls
