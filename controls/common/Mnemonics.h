#pragma once
// The program's texts mark a mnemonic with '&' ("&&" for an ampersand), as Qt
// does. Buttons, check boxes, group boxes, tabs and menus show such texts
// right; a QLabel does only with a buddy, and shows the marks otherwise. Every
// label goes through ApplyMnemonics: a label with a mnemonic gets the input
// that follows it in its layout as its buddy, or loses its marks.
#include <QString>
#include <QList>
#include <QStringList>

class QApplication;
class QLabel;
class QWidget;

namespace Zel::Controls {

// Whether the text holds a mnemonic mark: '&' before a letter or digit, or "&&".
bool HasMnemonicMarks(const QString& text);
// The text as shown without mnemonics: "&Data bits" gives "Data bits", "A && B" "A & B".
QString StripMnemonic(const QString& text);

// The label's text with its mnemonic: the buddy is set when the text has one
// and a buddy is given; otherwise the marks are stripped.
void SetMnemonicText(QLabel* label, const QString& text, QWidget* buddy = nullptr);

// Every label below `root` (and `root` itself) whose plain text has mnemonic
// marks and no buddy: the input that follows it (the field of its form row,
// the next cell of its grid row, the next item of its box) becomes its buddy;
// without one the marks are stripped. Labels with a buddy stay as they are.
void ApplyMnemonics(QWidget* root);

// The mnemonic of a text, in lower case ("&Next >" gives 'n'); null when none.
QChar MnemonicOf(const QString& text);
// Gives the labels (with a buddy), buttons and group boxes shown in `window`
// mnemonics that no two of them share: the controls in `keep`, then the push
// buttons (the window's commands: Alt+N stays Next), then the others, each in
// their order, keep theirs while it is free; a later one takes the first free
// letter of its text (a word start first), or loses its mark when none is
// free. A greyed control keeps its letter reserved.
void MakeMnemonicsUnique(QWidget* window, const QList<QWidget*>& keep = {});
// The mnemonics that two or more controls shown in `window` share, as
// "n: Name, Next >". For tests.
QStringList SharedMnemonics(QWidget* window);

// Applies ApplyMnemonics and MakeMnemonicsUnique to every window as it is
// shown, and gives a window without a title the program's name. An Alt+key
// that no enabled control took (a greyed button's, a label's of a greyed
// field) does nothing: it never types into the focused field. Installed once
// by the program.
void InstallMnemonicFilter(QApplication& app);

// The visible texts below `root` that would show a mnemonic mark literally:
// labels with marks and no buddy, and window titles with marks. For tests.
QStringList LiteralMnemonicTexts(QWidget* root);

}  // namespace Zel::Controls
