#include "controls/common/Mnemonics.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTextDocument>

#include <utility>

#include "tamsora/Version.h"

namespace Zel::Controls {

namespace {

bool IsPlainText(const QLabel& label)
{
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
    if (!w || qobject_cast<QLabel*>(w))
        return nullptr;
    if (w->focusPolicy() != Qt::NoFocus)
        return w;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (child->isWindow() || qobject_cast<QLabel*>(child))
            continue;
        if (child->focusPolicy() != Qt::NoFocus)
            return child;
    }
    return nullptr;
}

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
        if (role == QFormLayout::LabelRole)
            return FocusTarget(form->itemAt(row, QFormLayout::FieldRole));
        return nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        for (int c = column + columnSpan; c < grid->columnCount(); ++c)
            if (QWidget* w = FocusTarget(grid->itemAtPosition(row, c)))
                return w;
        return nullptr;
    }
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

class MnemonicFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                ApplyMnemonics(w);
                // A window without a title would show whatever the desktop makes of the program file's name.
                const Qt::WindowType type = w->windowType();
                if (w->windowTitle().isEmpty() && (type == Qt::Window || type == Qt::Dialog))
                    w->setWindowTitle(TAMSORA_PRODUCT_NAME);
            }
        }
        return false;
    }
};

}  // namespace

bool HasMnemonicMarks(const QString& text)
{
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
    if (auto* label = qobject_cast<QLabel*>(root))
        ApplyToLabel(label);
    for (QLabel* label : root->findChildren<QLabel*>())
        ApplyToLabel(label);
}

void InstallMnemonicFilter(QApplication& app)
{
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
