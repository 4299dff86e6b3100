#include "controls/common/BitmapFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "controls/core/FileDialogRules.h"
#include "foundation/bytes/FieldTable.h"
#include "platform/Prompt.h"

namespace Zel::Controls {

namespace {

constexpr qsizetype kFileHeaderSize = 14;

// The file header: the "BM" signature, the file size, two reserved words and the offset of
// the pixels, little-endian.
struct BitmapFileHeader {
    std::string signature;
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
};
const auto kFileHeaderFields = std::tuple{
    Codecs::Fields::Chars{0, 2, &BitmapFileHeader::signature},
    Codecs::Fields::Number{2, &BitmapFileHeader::fileSize},
    Codecs::Fields::Number{10, &BitmapFileHeader::pixelOffset},
};

QImage Fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return {};
}

}  // namespace

QImage ReadBitmap(const QByteArray& bytes, std::string* why)
{
    if (bytes.size() < kFileHeaderSize)
        return Fail(why, "The file is shorter than a bitmap file header (14 bytes)");
    const auto header = Codecs::Fields::Read<BitmapFileHeader>(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(kFileHeaderSize)),
        kFileHeaderFields);
    if (header.signature != "BM")
        return Fail(why, "The file does not start with \"BM\"");
    // The pixels run from the bits offset to the file size the header gives (a size of 0,
    // which some writers leave, is not checked).
    const std::uint32_t fileSize = header.fileSize;
    const std::uint32_t offset = header.pixelOffset;
    if (fileSize != 0 && (offset >= fileSize || offset < kFileHeaderSize))
        return Fail(why, "The file header gives no pixel data (offset " + std::to_string(offset) + ", file size " +
                             std::to_string(fileSize) + ")");
    if (static_cast<std::uint64_t>(bytes.size()) < fileSize)
        return Fail(why, "The file ends after " + std::to_string(bytes.size()) + " of the " + std::to_string(fileSize) +
                             " bytes its header gives");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    if (!reader.read(&image))
        return Fail(why, "The bitmap cannot be read: " + reader.errorString().toStdString());
    return image;
}

QImage ReadBitmapFile(const QString& path, std::string* why)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Fail(why, "Cannot open " + path.toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(why, "Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return ReadBitmap(bytes, why);
}

bool LoadBitmap(QImage& image, const std::string& path, IFileChooser* chooser)
{
    std::string name = path;
    if (name.empty()) {
        FileDialog dialog(true, "", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kBitmapOpenFilter);
        if (dialog.DoModal(chooser) != IDOK)
            return false;
        name = dialog.GetPathName();
    }
    const QString file = QString::fromStdString(name);
    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly)) {
        ShowMessage("Failed to open file", "", MB_OK);
        return false;
    }
    const QByteArray bytes = in.readAll();
    const QImage read = in.error() == QFileDevice::NoError ? ReadBitmap(bytes) : QImage();
    if (read.isNull()) {
        ShowMessage("Failed to load file", "", MB_OK);
        return false;
    }
    image = read;
    return true;
}

}  // namespace Zel::Controls
