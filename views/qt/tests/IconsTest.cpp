// The program's icons, read from their pictures only when first drawn: every one draws, at
// every size and in every mode, exactly as the picture's own icon does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <set>
#include <string>

#include "views/qt/Icons.h"

using namespace Zel::Views;

namespace {

QImage Painted(const QIcon& icon, const QSize& canvas, const QRect& rect, QIcon::Mode mode)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode, QIcon::Off);
    painter.end();
    return image;
}

}  // namespace

TEST(Icons, EveryIconDrawsAsItsPictureDoes)
{
    (void)NamedIcon("survey");  // registers the pictures
    const QStringList files = QDir(":/icons").entryList({"*.svg"});
    ASSERT_GT(files.size(), 40);
    const QSize sizes[] = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {16, 24}, {40, 20}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const QString& file : files) {
        const std::string name = QFileInfo(file).completeBaseName().toStdString();
        SCOPED_TRACE(name);
        const QIcon deferred = NamedIcon(name);
        const QIcon picture(QString::fromStdString(IconFile(name)));
        EXPECT_FALSE(deferred.isNull());
        for (const QSize& size : sizes) {
            SCOPED_TRACE(size.width() * 1000 + size.height());
            EXPECT_EQ(deferred.actualSize(size), picture.actualSize(size));
            for (QIcon::Mode mode : modes) {
                EXPECT_EQ(deferred.pixmap(size, mode).toImage(), picture.pixmap(size, mode).toImage());
                const QRect rect(QPoint(3, 5), size);
                EXPECT_EQ(Painted(deferred, {64, 64}, rect, mode), Painted(picture, {64, 64}, rect, mode));
            }
        }
        // At twice the pixels, as on a screen of scale 2.
        EXPECT_EQ(deferred.pixmap({24, 24}, 2.0).toImage(), picture.pixmap({24, 24}, 2.0).toImage());
    }
}

TEST(Icons, EveryNameTheProgramUsesHasItsPicture)
{
    EXPECT_TRUE(NamedIcon("").isNull());
    EXPECT_TRUE(NamedIcon("no-such-picture").isNull());
    // Item types and images, command icons and commands over their ranges.
    std::set<std::string> names;
    for (std::int32_t type = 0; type < 400; ++type)
        for (int image = 0; image < 80; ++image)
            names.insert(ItemIconName(type, image));
    for (std::int32_t id = 0; id < 20000; ++id)
        names.insert(ResourceIconName(id));
    for (int id = 0; id < 65536; ++id)
        names.insert(CommandIconName(id));
    names.erase("");
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names)
        EXPECT_FALSE(NamedIcon(name).isNull()) << name;
}
