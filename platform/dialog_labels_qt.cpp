// The names and access keys of a dialog's controls. A template places a box's label
// beside it (on its left, right above it, or on its right) without saying whose label it
// is; the host reads that arrangement: the label becomes the box's buddy (its access key
// moves the focus to the box, and screen readers read the box as labelled by it) and its
// text the box's accessible name. A control without a text of its own and without a
// label is named by the control on its left (a picture by the button it illustrates),
// else by the group box around it, else by the dialog's title.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/window_host_qt.h"

namespace {

// The text a control shows of its own (a label's, a button's caption, a box's title).
QString own_text(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return plain_caption(label->text()).trimmed();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return plain_caption(button->text()).trimmed();
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title().trimmed();
    return {};
}

// A box the user types into or moves, which takes its name from a label.
bool labelled_kind(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTreeWidget*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

QRect in_dialog(const QWidget* widget, const QWidget* dialog) {
    return {widget->mapTo(dialog, QPoint()), widget->size()};
}

// The control whose text names `control`: the nearest one with a text on its left in the
// same row, else the nearest label right above it (no farther than its own height), else
// the nearest label on its right in the same row ("100000 Points").
QWidget* naming_neighbour(const QWidget* control, const std::vector<QWidget*>& widgets, const QWidget* dialog) {
    const QRect at = in_dialog(control, dialog);
    auto nearest = [&](auto gap_to, bool labels_only) -> QWidget* {
        QWidget* best = nullptr;
        int best_gap = std::numeric_limits<int>::max();
        for (QWidget* other : widgets) {
            if (other == control || own_text(other).isEmpty() || qobject_cast<const QGroupBox*>(other)) continue;
            if (labels_only && !qobject_cast<const QLabel*>(other)) continue;
            const int gap = gap_to(in_dialog(other, dialog));
            if (gap >= 0 && gap < best_gap) {
                best = other;
                best_gap = gap;
            }
        }
        return best;
    };
    auto same_row = [&](const QRect& r) {
        return std::abs(r.center().y() - at.center().y()) * 2 < std::max(r.height(), at.height());
    };
    if (QWidget* left = nearest([&](const QRect& r) { return same_row(r) ? at.left() - r.right() : -1; }, false))
        return left;
    if (QWidget* above = nearest(
            [&](const QRect& r) {
                const bool over = r.left() < at.right() && r.right() > at.left();
                const int gap = at.top() - r.bottom();
                return over && gap <= at.height() ? gap : -1;
            },
            true))
        return above;
    return nearest([&](const QRect& r) { return same_row(r) ? r.left() - at.right() : -1; }, true);
}

// The title of the group box that holds or frames the control.
QString group_title(const QWidget* control, const std::vector<QWidget*>& widgets, const QWidget* dialog) {
    for (const QWidget* w = control->parentWidget(); w && w != dialog; w = w->parentWidget()) {
        if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
    }
    const QRect at = in_dialog(control, dialog);
    for (const QWidget* other : widgets) {
        if (qobject_cast<const QGroupBox*>(other) && in_dialog(other, dialog).contains(at)) return own_text(other);
    }
    return {};
}

// A label's text without the colon or equals sign that ends it ("X Begin:", "Y =").
QString name_of_label(const QString& text) {
    QString name = text.trimmed();
    while (name.endsWith(':') || name.endsWith('=')) name.chop(1);
    return name.trimmed().isEmpty() ? text.trimmed() : name.trimmed();
}

// The widgets of the dialog that the template made, in template order.
std::vector<QWidget*> template_widgets(const QWidget* dialog) {
    std::vector<QWidget*> widgets;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->property("id").isValid()) widgets.push_back(widget);
    }
    return widgets;
}

// Whether the control shows a caption with an access key: buttons, and labels of a box.
bool keyed(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->buddy() != nullptr;
    return qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

QString shown_text(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

void show_text(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
}

// The keys the other keyed controls and the tabs of the window shown with `control` use:
// its own dialog's and, for a page of a tab control, those of the dialog around it.
QSet<QChar> keys_beside(const QWidget* control) {
    QSet<QChar> taken;
    for (const QWidget* widget : template_widgets(control->window())) {
        if (widget != control && keyed(widget) && !access_key(shown_text(widget)).isNull())
            taken.insert(access_key(shown_text(widget)));
        if (auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (!access_key(tabs->tabText(tab)).isNull()) taken.insert(access_key(tabs->tabText(tab)));
            }
        }
    }
    return taken;
}

}  // namespace

void label_dialog_controls(QWidget* dialog) {
    std::vector<QWidget*> widgets = template_widgets(dialog);
    for (QWidget* control : widgets) {
        if (!control->accessibleName().isEmpty()) continue;
        const bool textless = own_text(control).isEmpty() && !qobject_cast<const QGroupBox*>(control);
        if (!labelled_kind(control) && !textless) continue;
        QWidget* neighbour = naming_neighbour(control, widgets, dialog);
        if (auto* label = qobject_cast<QLabel*>(neighbour);
            label && labelled_kind(control) && control->focusPolicy() != Qt::NoFocus && !label->buddy()) {
            label->setBuddy(control);
            // Screen readers take the name from a buddy beside the box, and follow its text.
            if (label->parentWidget() == control->parentWidget()) continue;
        }
        QString name = neighbour ? name_of_label(own_text(neighbour)) : group_title(control, widgets, dialog);
        if (name.isEmpty()) name = dialog->window()->windowTitle();
        control->setAccessibleName(name);
    }
    // OK and Cancel choose first, so that they keep their own letters.
    std::stable_partition(widgets.begin(), widgets.end(), [](const QWidget* widget) {
        const int id = widget->property("id").toInt();
        return id == kOk || id == kCancel;
    });
    QSet<QChar> taken = keys_beside(dialog);
    for (QWidget* control : widgets) {
        if (keyed(control) && !plain_caption(shown_text(control)).isEmpty())
            show_text(control, with_access_key(plain_caption(shown_text(control)), taken));
    }
}

void set_keyed_caption(QWidget* control, const QString& caption) {
    if (!keyed(control)) return show_text(control, caption);
    QSet<QChar> taken = keys_beside(control);
    show_text(control, with_access_key(caption, taken, access_key(shown_text(control))));
}

QString keyed_tab_text(QTabWidget* tabs, const QString& text) {
    QSet<QChar> taken = keys_beside(tabs);
    return with_access_key(text, taken);
}
