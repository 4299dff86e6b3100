#pragma once
// The program's menus with an image beside each command, on QMenu and QAction.
// Qt draws the items, the image column, check marks and radio bullets, the
// greyed images of disabled items and the accelerator column (the text after a
// tab), so the owner drawing is not ported. What stays of the rules
// (controls/core/MenuRules.h): a typed character runs the first enabled item
// underlined with it, items are at least as high as their images need, images
// have the menu's bitmap size, and a disabled item under the mouse is not
// highlighted. Items carry their command id as action data.
#include <QIcon>
#include <QMenu>

#include <optional>
#include <vector>

namespace Zel::Controls {

class BitmapMenu : public QMenu {
    Q_OBJECT
public:
    explicit BitmapMenu(const QString& title = {}, QWidget* parent = nullptr);

    // The size of item images, for this menu and its bitmap submenus (16 x 15 at first).
    void SetBitmapSize(const QSize& size);
    QSize BitmapSize() const { return m_bitmapSize; }

    // A command (text with '&' mnemonic and optionally "\t" and its accelerator).
    QAction* AppendItem(int id, const QString& text, const QIcon& icon = {});
    QAction* AppendSeparator();
    // A submenu with this menu's bitmap size.
    BitmapMenu* AppendPopup(const QString& text);
    QAction* InsertItem(int position, int id, const QString& text, const QIcon& icon = {});
    BitmapMenu* InsertPopup(int position, const QString& text);
    // Text and image of the first item with that id in the tree; false when there is none.
    bool ModifyItem(int id, const QString& text, const QIcon& icon);
    // Removes the first item with that id in the tree (a submenu item by position
    // removes its menu too); false when there is none.
    bool RemoveItem(int id);
    bool RemoveItemAt(int position);
    // The first submenu in the tree whose item text is `text`.
    BitmapMenu* FindSubMenu(const QString& text) const;
    // The first item with that command id in the tree.
    QAction* FindItemData(int id) const;

    // Every item of command ids[i] gets icons[i]; ids without items are skipped.
    // The bitmap size becomes `imageSize`, or the size of the first icon when not given.
    void SetMenuImages(const std::vector<int>& ids, const std::vector<QIcon>& icons,
                       std::optional<QSize> imageSize = std::nullopt);
    // Every item of the id in the tree gets the image (none: no image) and, when
    // given, the text; the number of items changed.
    int SetItemImage(const std::optional<QString>& text, int id, const QIcon& icon);
    // The image of a bitmap of any size: centred (cut when larger) on a clear
    // image of the bitmap size. The number of items changed.
    int SetItemBitmap(int id, const QPixmap& bitmap);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename F>
    void ForEachItem(F&& visit) const;

    QSize m_bitmapSize{16, 15};
};

}  // namespace Zel::Controls
