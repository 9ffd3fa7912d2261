// What a screen reader finds, read through the toolkit's accessibility interfaces: every
// control of every dialog template has a name, a box beside its label is labelled by it
// (and named after it), the toolbar buttons carry their tooltip texts as the state
// changes them, and the graph view is described by its title line.

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/formula_store.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/toolbar.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"

namespace {

QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

std::string name_of(QWidget* widget) { return accessible(widget)->text(QAccessible::Name).toStdString(); }

// The labels that the interface of `widget` says label it.
std::vector<std::string> labels_of(QWidget* widget) {
    std::vector<std::string> labels;
    for (const auto& [other, relation] : accessible(widget)->relations(QAccessible::Label))
        labels.push_back(other->text(QAccessible::Name).toStdString());
    return labels;
}

QWidget* control(Window* dialog, int id) {
    for (QWidget* widget : static_cast<QWidget*>(dialog->native_widget())->findChildren<QWidget*>()) {
        if (widget->property("id").toInt() == id) return widget;
    }
    return nullptr;
}

Window* open_template(int number) {
    return create_dialog(
        number, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Accessibility Test");
}

TEST(Accessibility, EveryControlOfEveryDialogHasAName) {
    const QStringList templates = QDir(":/dialogs").entryList({"*.ui"});
    ASSERT_GE(templates.size(), 19);
    for (const QString& file : templates) {
        SCOPED_TRACE(file.toStdString());
        Window* dialog = open_template(file.section('_', 0, 0).toInt());
        ASSERT_NE(dialog, nullptr);
        for (QWidget* widget : static_cast<QWidget*>(dialog->native_widget())->findChildren<QWidget*>()) {
            if (!widget->property("id").isValid()) continue;
            SCOPED_TRACE(widget->objectName().toStdString());
            ASSERT_NE(accessible(widget), nullptr);
            // On this desktop a combo box's name is its value; its label comes as a relation.
            if (qobject_cast<QComboBox*>(widget) && name_of(widget).empty()) {
                EXPECT_FALSE(labels_of(widget).empty());
            } else {
                EXPECT_FALSE(name_of(widget).empty());
            }
        }
        dialog->destroy();
        process_events(1);
    }
}

// Boxes and their labels: dialog template, box, the name a screen reader says, the label
// it is labelled by.
struct LabelledBox {
    int dialog;
    int box;
    const char* name;
    const char* label;
};

constexpr LabelledBox kBoxes[] = {
    {101, 1000, "X Begin", "X Begin"},
    {101, 1002, "X End", "X End"},
    {101, 1003, "Y =", "Y ="},
    {101, 1027, "100000 Points", "100000 Points"},  // the points: its label is on its right
    {107, 1029, "X Begin:", "X Begin:"},
    {107, 1030, "X End:", "X End:"},
    {130, 1117, "X Begin", "X Begin"},
    {130, 1121, "Y End", "Y End"},
    {130, 1122, "0=", "0="},
    {103, 1005, "x=", "x="},
};

TEST(Accessibility, ABoxIsLabelledByTheLabelBesideIt) {
    for (const LabelledBox& row : kBoxes) {
        SCOPED_TRACE(std::to_string(row.dialog) + " box " + std::to_string(row.box));
        Window* dialog = open_template(row.dialog);
        ASSERT_NE(dialog, nullptr);
        QWidget* box = control(dialog, row.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(name_of(box), row.name);
        // (A box inside a group box is labelled by the group's title too.)
        const std::vector<std::string> labels = labels_of(box);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front(), row.label);
        dialog->destroy();
        process_events(1);
    }
}

QWidget* toolbar_button(int command) {
    auto* toolbar = static_cast<QWidget*>(g_main.window->native_widget())->findChild<QToolBar*>();
    for (QAction* action : toolbar->actions()) {
        if (action->data().toInt() == command) return toolbar->widgetForAction(action);
    }
    return nullptr;
}

TEST_F(ProgramTest, EveryToolbarButtonIsNamedByItsTooltip) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    int named = 0;
    for (int command : toolbar_entries(w)) {
        if (command == 0) continue;
        SCOPED_TRACE(command);
        QWidget* button = toolbar_button(command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(name_of(button), toolbar_tooltip(w, command));
        ++named;
    }
    EXPECT_EQ(named, 20);
    show_second_function();
    second_function_added();
    on_command(Command::grid);
    EXPECT_EQ(name_of(toolbar_button(Command::add_function)), "ERASE SECOND FUNCTION");
    EXPECT_EQ(name_of(toolbar_button(Command::grid)), "ERASE GRID");
}

TEST_F(ProgramTest, EveryControlOfTheMainWindowHasAName) {
    start();
    int named = 0;
    for (QWidget* widget : static_cast<QWidget*>(g_main.window->native_widget())->findChildren<QWidget*>()) {
        if (!widget->property("quorvane_control").isValid()) continue;
        SCOPED_TRACE(widget->property("quorvane_control").toInt());
        EXPECT_FALSE(name_of(widget).empty());
        ++named;
    }
    EXPECT_GE(named, 13);  // the title-page and 3D buttons, the scroll bars, the progress bar
}

TEST_F(ProgramTest, TheGraphViewIsDescribedByItsTitleLine) {
    start();
    QWidget* view = static_cast<QMainWindow*>(g_main.window->native_widget())->centralWidget();
    show_two_d_function();
    g_main.window->repaint_now();
    EXPECT_EQ(accessible(view)->text(QAccessible::Description).toStdString(),
              std::string("y = ") + g_first_function_text);
}

}  // namespace
