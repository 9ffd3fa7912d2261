// Resources by number, and bitmaps rendered from them.

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

#include <map>

#include "platform/bitmap.h"
#include "platform/window_host_qt.h"

// The underscore in the prefix keeps numbers apart: 18 looks for "18_", which a name beginning
// "188_" does not match. Listings are sorted by name, so of several files with one number the
// first by name wins. An unknown number gives an empty string.
QString resource_path(const char* folder, int number) {
    // The listing of each folder is read once; resources do not change while running.
    static std::map<std::string, QStringList> listings;
    auto found = listings.find(folder);
    if (found == listings.end()) {
        QDir dir(QString(":/") + folder);
        found = listings.emplace(folder, dir.entryList(QDir::Files, QDir::Name)).first;
    }
    QString prefix = QString::number(number) + "_";
    for (const QString& name : found->second) {
        if (name.startsWith(prefix)) return QString(":/") + folder + "/" + name;
    }
    return {};
}

QImage load_bitmap_resource(int number, QSize size) {
    QString path = resource_path("bitmaps", number);
    if (path.isEmpty()) return {};
    if (path.endsWith(".svg")) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) return {};
        // A default-constructed QSize is invalid, so a caller that passes no size gets the
        // drawing's own.
        QSize target = size.isValid() ? size : renderer.defaultSize();
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, and the drawing covers only part of it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QImage image(path);
    // scaled() ignores the aspect ratio by default, so the result has exactly the requested size.
    if (!image.isNull() && size.isValid() && image.size() != size) image = image.scaled(size);
    return image;
}

QIcon load_icon_resource(int number) {
    QIcon icon;
    // Each side is rendered separately, so drawings stay sharp at every size; an unknown number
    // leaves the icon null.
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image = load_bitmap_resource(number, QSize(side, side));
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QImage load_bitmap(int number, QSize size) { return load_bitmap_resource(number, size); }

bool bitmap_exists(int number) { return !resource_path("bitmaps", number).isEmpty(); }
