#ifndef TESTS_GUI_DIALOG_LAYOUT_H
#define TESTS_GUI_DIALOG_LAYOUT_H

// Checks of a dialog as it is laid out in its font: each control's text fits its control
// (measured with the font's metrics the way the control draws it), no two controls
// overlap (a control inside a group box beside it is framed by it), and every control
// lies inside its parent.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dialog_layout {

// The controls a template made (named by the template; the toolkit's own parts of a
// control are named "qt_...").
inline std::vector<QWidget*> template_controls(QWidget* parent) {
    std::vector<QWidget*> controls;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().isEmpty() || child->objectName().startsWith("qt_")) continue;
        controls.push_back(child);
    }
    return controls;
}

// The room the control's text needs and the room it has, both in pixels; empty when the
// control shows no text of its own.
struct Fit {
    QSize need, room;
};

inline Fit text_fit(QWidget* widget) {
    QStyle* style = widget->style();
    const QFontMetrics metrics(widget->font());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty()) return {};
        if (label->wordWrap()) return {{0, label->heightForWidth(label->width())}, {0, label->height()}};
        return {label->sizeHint(), label->size()};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->text().isEmpty()) return {};
        // A push button draws its label inside its frame and the style's margin.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        return {text + QSize(margin, margin), button->size()};
    }
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox*>(widget) != nullptr;
        const QRect contents = style->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        // The contents start after the indicator and its spacing; the focus frame is drawn
        // a pixel around the text.
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text()) + QSize(2, 0);
        const QSize indicator(
            style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, button),
            style->pixelMetric(check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight, nullptr,
                               button));
        return {QSize(text.width(), std::max(text.height(), indicator.height())),
                QSize(button->width() - contents.x(), button->height())};
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().isEmpty()) return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return {QSize(label.right() + 1, label.height()), box->size()};
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QSize need(0, combo->minimumSizeHint().height());
        if (combo->count() > 0) need.setWidth(combo->sizeHint().width());
        return {need, combo->size()};
    }
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QSpinBox*>(widget)) {
        return {{0, widget->minimumSizeHint().height()}, widget->size()};
    }
    return {};
}

// Where the children of a parent may lie: a group box's contents, below its title.
inline QRect child_area(QWidget* parent) {
    if (auto* box = qobject_cast<QGroupBox*>(parent)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        QRect inside = box->rect().adjusted(1, 1, -1, -1);
        if (!box->title().isEmpty()) inside.setTop(label.bottom() + 1);
        return inside;
    }
    return parent->rect();
}

// A control that lies inside a group box beside it (not in it) is framed by that box, as
// on the desktop the templates come from.
inline bool framed_by(QWidget* control, QWidget* box) {
    return qobject_cast<QGroupBox*>(box) && child_area(box).translated(box->pos()).contains(control->geometry());
}

inline std::string where(QWidget* widget) {
    const QRect r = widget->geometry();
    return widget->objectName().toStdString() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

inline void expect_well_laid_out(QWidget* parent) {
    const std::vector<QWidget*> controls = template_controls(parent);
    const QRect area = child_area(parent);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        SCOPED_TRACE(where(control));
        const Fit fit = text_fit(control);
        EXPECT_LE(fit.need.width(), fit.room.width()) << "text cut on the right";
        EXPECT_LE(fit.need.height(), fit.room.height()) << "text cut at the bottom";
        EXPECT_TRUE(area.contains(control->geometry())) << "outside " << parent->objectName().toStdString();
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (framed_by(control, controls[j]) || framed_by(controls[j], control)) continue;
            EXPECT_FALSE(control->geometry().intersects(controls[j]->geometry())) << "overlaps " << where(controls[j]);
        }
        if (qobject_cast<QGroupBox*>(control)) expect_well_laid_out(control);
    }
}

}  // namespace dialog_layout

#endif
