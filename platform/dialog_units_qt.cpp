// Dialog units: a template gives its positions and sizes in units of the dialog's font, so
// a larger font gives a larger dialog of the same arrangement. A horizontal unit is a
// quarter of the font's average letter width (the mean advance of A-Z and a-z; the font
// file's own average width figure varies too much between fonts to scale text by), a
// vertical unit an eighth of its height.

#include <QFontMetricsF>

#include "platform/window_host_qt.h"

QSizeF dialog_base_units(const QFont& font) {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(letters) / letters.size(), metrics.height()};
}

QRect dialog_units_to_pixels(const QRect& units, const QSizeF& base) {
    // Each edge is converted on its own, so controls that meet in units meet in pixels.
    auto x = [&](int u) { return qRound(u * base.width() / 4); };
    auto y = [&](int u) { return qRound(u * base.height() / 8); };
    const int left = x(units.x()), top = y(units.y());
    return {left, top, x(units.x() + units.width()) - left, y(units.y() + units.height()) - top};
}

void convert_dialog_units(QWidget* dialog, const QList<QWidget*>& template_widgets) {
    dialog->ensurePolished();  // a style sheet's font counts
    const QSizeF base = dialog_base_units(dialog->font());
    for (QWidget* widget : template_widgets) {
        if (widget == dialog) dialog->resize(dialog_units_to_pixels(QRect(QPoint(), dialog->size()), base).size());
        else widget->setGeometry(dialog_units_to_pixels(widget->geometry(), base));
    }
}
