// Draws the program's icon (an SVG) as a square PNG of one side, for the fixed sizes of
// the desktop's icon theme: quorvane-render-icon ICON.svg SIDE OUT.png
// The same renderer draws the icon on the program's windows, so the two agree.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int side = argc == 4 ? std::atoi(argv[2]) : 0;
    if (side < 1 || side > 4096) {
        std::fprintf(stderr, "usage: quorvane-render-icon ICON.svg SIDE OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "quorvane-render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "quorvane-render-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
