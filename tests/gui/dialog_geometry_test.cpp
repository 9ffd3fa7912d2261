// Every dialog template as it is built in a font: its positions are dialog units of that
// font, so each control's text fits its control (measured with the font's metrics the way
// the control draws it), no two controls overlap, every control lies inside its parent,
// and the tab pages fit their tab control. At the desktop's default font every dialog
// fits a 1366 by 768 screen.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"

namespace {

// The pages the ThreeD Customization dialog (its tab control 1314) shows, and its tabs.
constexpr int kThreeDCustomization = 244;
constexpr int kTabControl = 1314;
const std::vector<int> kPages = {234, 1, 132};
const QStringList kTabTexts = {"Colors", "Visual Effects", "Other Features"};

std::vector<int> template_numbers() {
    std::vector<int> numbers;
    for (const QString& name : QDir(":/dialogs").entryList({"*.ui"}))
        numbers.push_back(name.section('_', 0, 0).toInt());
    return numbers;
}

// The controls a template made (named by the template; the toolkit's own parts of a
// control are named "qt_...").
std::vector<QWidget*> template_controls(QWidget* parent) {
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

Fit text_fit(QWidget* widget) {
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
QRect child_area(QWidget* parent) {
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
bool framed_by(QWidget* control, QWidget* box) {
    return qobject_cast<QGroupBox*>(box) && child_area(box).translated(box->pos()).contains(control->geometry());
}

std::string where(QWidget* widget) {
    const QRect r = widget->geometry();
    return widget->objectName().toStdString() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

void expect_well_laid_out(QWidget* parent) {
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

Window* open_template(int number) {
    return create_dialog(
        number, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Template Test");
}

QWidget* widget_of(Window* dialog) { return static_cast<QWidget*>(dialog->native_widget()); }

struct FontCase {
    const char* name;
    QString family;  // empty: the desktop's
    double points;   // 0: the desktop's
};

void PrintTo(const FontCase& font, std::ostream* out) { *out << font.name; }

class DialogGeometry : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override {
        desktop_ = QApplication::font();
        QFont font = desktop_;
        if (!GetParam().family.isEmpty()) font.setFamily(GetParam().family);
        if (GetParam().points > 0) font.setPointSizeF(GetParam().points);
        if (!GetParam().family.isEmpty()) {
            ASSERT_EQ(QFontInfo(font).family(), GetParam().family) << "font not installed (scripts/install-deps)";
        }
        QApplication::setFont(font);
    }
    void TearDown() override {
        QApplication::setFont(desktop_);
        process_events(1);
    }
    QFont desktop_;
};

TEST_P(DialogGeometry, EveryTextFitsAndNothingOverlaps) {
    const std::vector<int> numbers = template_numbers();
    ASSERT_GE(numbers.size(), 19u);
    std::map<int, QSize> sizes;
    for (int number : numbers) {
        SCOPED_TRACE("dialog template " + std::to_string(number));
        Window* dialog = open_template(number);
        ASSERT_NE(dialog, nullptr);
        expect_well_laid_out(widget_of(dialog));
        sizes[number] = widget_of(dialog)->size();
        dialog->destroy();
        process_events(1);
    }

    // The tab texts fit the tab control, and every page fits the room under the tabs.
    Window* dialog = open_template(kThreeDCustomization);
    ASSERT_NE(dialog, nullptr);
    for (const QString& text : kTabTexts) dialog->add_tab(kTabControl, text.toStdString());
    auto* tabs = widget_of(dialog)->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    widget_of(dialog)->show();
    process_events(1);
    EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width()) << "the tabs are cut";
    for (int page : kPages) {
        SCOPED_TRACE("page template " + std::to_string(page));
        EXPECT_LE(sizes[page].width(), tabs->currentWidget()->width());
        EXPECT_LE(sizes[page].height(), tabs->currentWidget()->height());
    }
    dialog->destroy();
    process_events(1);

    if (GetParam().family.isEmpty() && GetParam().points == 0) {
        for (const auto& [number, size] : sizes) {
            SCOPED_TRACE("dialog template " + std::to_string(number));
            EXPECT_LE(size.width(), 1366);
            EXPECT_LE(size.height() + 40, 768) << "with its title bar";  // the window manager's frame
        }
    }
}

// The desktop's default font (Sans Serif, DejaVu Sans), that family at 14 points, a narrow
// family and a wide one at the default size and at 14 points.
INSTANTIATE_TEST_SUITE_P(Fonts, DialogGeometry,
                         ::testing::Values(FontCase{"Default", "", 0}, FontCase{"Default14", "", 14},
                                           FontCase{"Narrow", "Liberation Sans Narrow", 0},
                                           FontCase{"Narrow14", "Liberation Sans Narrow", 14},
                                           FontCase{"Wide", "DejaVu Sans", 0}, FontCase{"Wide14", "DejaVu Sans", 14},
                                           FontCase{"Serif", "Liberation Serif", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A larger font gives a larger dialog of the same arrangement.
TEST(DialogUnits, ADialogGrowsWithItsFont) {
    const QFont desktop = QApplication::font();
    auto math_geometry = [] {
        Window* dialog = open_template(107);
        std::vector<QRect> rects{widget_of(dialog)->rect()};
        for (QWidget* control : template_controls(widget_of(dialog))) rects.push_back(control->geometry());
        dialog->destroy();
        process_events(1);
        return rects;
    };
    const std::vector<QRect> small = math_geometry();
    QFont large = desktop;
    large.setPointSizeF(desktop.pointSizeF() * 2);
    QApplication::setFont(large);
    const std::vector<QRect> big = math_geometry();
    QApplication::setFont(desktop);
    ASSERT_EQ(small.size(), big.size());
    for (std::size_t i = 0; i < small.size(); ++i) {
        EXPECT_NEAR(big[i].width(), 2.0 * small[i].width(), 0.1 * small[i].width() + 3);
        EXPECT_NEAR(big[i].height(), 2.0 * small[i].height(), 0.1 * small[i].height() + 3);
        EXPECT_NEAR(big[i].x(), 2.0 * small[i].x(), 0.1 * small[i].x() + 3);
    }
}

}  // namespace
