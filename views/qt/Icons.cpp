/*
 * Turns item types, image indexes, icon ids and command ids into icon names, and names into icons
 * drawn from SVG resources. The name functions are plain switches; the functions that return a
 * QIcon pass their name to Load(), which keeps one icon per name for the run of the program. Such
 * an icon holds an engine that reads its picture when first asked for a pixmap and keeps what it
 * drew. Both caches are used without locks, since QPixmap work belongs to the GUI thread anyway.
 */
#include "views/qt/Icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "database/codesets/TypeCodes.h"
#include "database/records/ItemRecord.h"
#include "views/core/Commands.h"

// Q_INIT_RESOURCE declares a function of the global namespace, so it must be expanded outside
// Zel::Views; inside, the linker would look for a name that does not exist.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace Zel::Views {

namespace {

// An icon drawn from its SVG picture, read when it is first drawn or measured: the icons of
// menus and of toolbars not shown cost nothing at the start, and a picture is read once per
// size it is drawn at. It draws as the toolkit's own SVG icons do: the picture scaled to fit
// the size asked, keeping its proportions; the other modes made from it by the style.
class SvgPictureIconEngine final : public QIconEngine {
public:
    explicit SvgPictureIconEngine(QString file) : m_file(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units and the pixmap in device pixels: 16 x 16 on a screen
        // with ratio 2 asks for a 32 x 32 picture, which stays sharp.
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Measuring draws the pixmap, so the paint that follows at the same size finds it in the
        // cache.
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The state (on or off) is left out of the key because the drawing ignores it.
        const auto key = std::tuple(size.width(), size.height(), static_cast<int>(mode));
        if (const auto found = m_drawn.find(key); found != m_drawn.end())
            return found->second;
        QPixmap drawn;
        if (mode == QIcon::Normal) {
            drawn = Draw(size);
        } else {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            // The other modes start from the normal picture. The inner call has mode Normal, so it
            // ends after one step and leaves that pixmap in the cache too.
            drawn = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, QIcon::Off), &option);
        }
        // An empty pixmap is kept as well: a picture that cannot be read is not tried again at
        // this size and mode.
        return m_drawn.emplace(key, drawn).first->second;
    }
    QString key() const override { return QStringLiteral("svgpicture"); }
    QIconEngine* clone() const override { return new SvgPictureIconEngine(*this); }
    bool isNull() override { return !QFile::exists(m_file); }

private:
    QPixmap Draw(const QSize& size) const
    {
        // The format is named, so the reader does not have to guess it. Without Qt's SVG image
        // plugin the size below is empty and the icon draws nothing.
        QImageReader reader(m_file, "svg");
        QSize fit = reader.size();
        if (fit.isEmpty())
            return {};
        // A 24 x 12 picture asked for at 16 x 16 becomes 16 x 8.
        fit.scale(size, Qt::KeepAspectRatio);
        // A very flat picture can round to no height at all: 100 x 1 fitted into 16 x 16 gives 16
        // x 0.
        if (fit.isEmpty())
            return {};
        // Set before the read, so the vector picture is rendered at this size instead of being
        // enlarged as pixels.
        reader.setScaledSize(fit);
        QImage image = reader.read();
        if (image.isNull())
            return {};
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return QPixmap::fromImage(std::move(image));
    }

    QString m_file;
    std::map<std::tuple<int, int, int>, QPixmap> m_drawn;  // by width, height and mode
};

QIcon Load(const std::string& name)
{
    // The static's initialiser runs once, before the first icon looks for its file.
    static const bool ready = (InitIconResources(), true);
    (void)ready;
    if (name.empty())
        return {};
    // One icon per name: a tree of many items would otherwise parse the same picture for each.
    static std::unordered_map<std::string, QIcon> loaded;
    // Copies of a stored QIcon share one cache key; the item tree compares these keys to see
    // whether a node's icon has changed.
    const auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    const QString file = QString::fromStdString(IconFile(name));
    // The QIcon owns the engine from here on.
    return loaded.emplace(name, QIcon(new SvgPictureIconEngine(file))).first->second;
}

std::string SystemIconName(int systemType)
{
    switch (systemType) {
    case stSurfaceNavigation:
    case stSatelliteNavigation:
    case stPositionNavigation:
    case stDifferentialCorrections:
    case stAis:
    case stArpa: return "satellite";
    case stGyroCompass:
    case stStreamerCompass:
    case stBundleGyroCompass: return "compass";
    case stPitchRollHeave:
    case stRotationAngleSensor:
    case stComputedAttitude:
    case stAccelerationVelocity: return "motion";
    case stSinglebeamEchosounder:
    case stUsbl:
    case stMultibeamEchosounder:
    case stSidescanSonarOld:
    case stMultiTransducer:
    case stSidescanSonar:
    case stSoundVelocityProfile:
    case stSubBottomProfiling:
    case stAdcp: return "sonar";
    case stTideGauge: return "tide";
    default: return "system";
    }
}

}  // namespace

// An unknown type falls back to "item", so the name is not empty. The image index counts just for
// objects and systems.
std::string ItemIconName(std::int32_t type, int image)
{
    switch (type) {
    case typeSurveyParent: return "survey";
    case typeGeneral: return "general";
    case typeGeodeticParent:
    case typePredefined: return "geodetic";
    case typeDatumParent:
    case typeDatum: return "datum";
    case typeDatumShiftParent:
    case typeDatumShift: return "shift";
    case typeHeightParent:
    case typeHeightDatum: return "height";
    case typeMslModel: return "water";
    case typeDtmMode: return "terrain";
    case typeProjectionParent:
    case typeProjection: return "projection";
    case typeLocalGrid: return "grid";
    case typeUnitConvention:
    case typeOffsetConvention: return "units";
    case typeUTCtoGPSCorrection: return "clock";
    case typeVelocityProfile: return "profile";
    case typeObjectParent: return "objects";
    case typeObject: return image == 17 ? "vessel" : "rov";
    case typeObjectSystemParent:
    case typeSystemParent: return "systems";
    case typeObjectSystem:
    // System images start at 40: image 40 means system type 0 and image 43 system type 3. A number
    // without a case of its own ends at "system".
    case typeSystem: return SystemIconName(image - 40);
    case typeObservation:
    case typeTideObservation: return "observation";
    case typeUSBLTarget: return "target";
    case typeMTXNode:
    case typeVariableNode: return "node";
    case typeSSSChannel:
    case typeSBPChannel: return "channel";
    case typeObjectNodeParent:
    case typeFixedNodeParent: return "folder";
    case typeObjectLinkParent:
    case typeObjectLink: return "link";
    case typeDCS: return "station";
    case typeFixedNode: return "fixed";
    case typeAttNode: return "tide";
    default: return "item";
    }
}

std::string ResourceIconName(std::int32_t iconId)
{
    // An id without a case gives the empty name, which Load() turns into the null icon.
    switch (iconId) {
    case 7138: return "general";
    case 7095: return "geodetic";
    case 7061: return "clock";
    case 4007: return "new-object";
    case 7137: return "new-system";
    case 7135: return "new-fixed";
    case 7136: return "new-node";
    case 8202: return "new-link";
    case 1002: return "xml";
    case 7134: return "test";
    case 12026: return "rotation";
    case 7073: return "io";
    case 7074: return "ports";
    case 4010: return "resolution";
    case 5000: return "print";
    case 5003: return "preview";
    case 5002: return "printsetup";
    case 7036: return "manual";
    case 7027: return "about";
    case 6001: return "help";
    default: return {};
    }
}

std::string CommandIconName(int id)
{
    // A command found in the set takes its name from its icon id alone, even when that name is
    // empty; the switch below serves ids the set does not hold.
    if (const Zel::Controls::CommandEntry* command = FindCommand(id))
        return ResourceIconName(command->iconId);
    switch (id) {
    case cmdPrint: return "print";
    case cmdHelpFinder: return "help";
    case cmdFileSave: return "save";
    case cmdEdit: return "edit";
    case cmdDelete: return "delete";
    default: return {};
    }
}

std::string IconFile(const std::string& name) { return ":/icons/" + name + ".svg"; }

QIcon NamedIcon(const std::string& name) { return Load(name); }
QIcon ItemIcon(std::int32_t itemType, int image) { return Load(ItemIconName(itemType, image)); }
QIcon CommandIcon(int commandId) { return Load(CommandIconName(commandId)); }
QIcon ResourceIcon(std::int32_t iconId) { return Load(ResourceIconName(iconId)); }

}  // namespace Zel::Views
