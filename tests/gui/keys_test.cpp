// The keys a desktop user presses: the shortcut table with the keys the menus show, Ctrl+Q
// from any state, access keys unique within every menu level in every mode and within
// every dialog, Return on the focused button, Esc in every dialog, and dialog frames with
// a close button only.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>
#include <string>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"

namespace {

// Key, the command it sends, the menu item that shows it (0 when none shows it).
struct ShortcutRow {
    const char* key;
    int command;
    int shown_by;
};

constexpr ShortcutRow kShortcuts[] = {
    {"Ctrl+A", Command::select_all, 0},
    {"Ctrl+C", Command::copy, Command::copy},
    {"Ctrl+F", Command::history_find, 0},
    {"Del", Command::history_delete_item, 0},
    {"F1", Command::help_key, Command::help_topics},
    {"F3", Command::history_find_next, 0},
    {"Ctrl+Q", Command::exit, Command::exit},
    {"Ctrl+P", Command::print, Command::print},
    {"Ctrl+Shift+S", Command::save_as_file, Command::save_as_file},
};

QMenuBar* menu_bar() { return static_cast<QMainWindow*>(g_main.window->native_widget())->menuBar(); }

// Every menu level's access keys are unique; returns how many levels were looked at.
int expect_unique_access_keys(const QList<QAction*>& level, const std::string& where) {
    std::map<QChar, QString> keys;
    int levels = 1;
    for (QAction* action : level) {
        if (action->isSeparator()) continue;
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(key.isEmpty()) << where << ": " << action->text().toStdString() << " has no access key";
        if (!key.isEmpty()) {
            const QChar letter = key.toString().back().toLower();
            EXPECT_EQ(keys.count(letter), 0u)
                << where << ": " << action->text().toStdString() << " and " << keys[letter].toStdString();
            keys[letter] = action->text();
        }
        if (action->menu()) levels += expect_unique_access_keys(action->menu()->actions(), where);
    }
    return levels;
}

TEST_F(ProgramTest, TheShortcutTableAndTheKeysTheMenusShow) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    for (const ShortcutRow& row : kShortcuts) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(accelerator_command(w, row.key), row.command);
        if (row.shown_by != 0) {
            const std::string caption = menu_caption(w, row.shown_by);
            EXPECT_EQ(caption.substr(caption.find('\t') + 1), row.key) << caption;
        }
    }
}

TEST_F(ProgramTest, CtrlQAsksToExitEvenOnTheTitlePage) {
    start();
    auto* frame = static_cast<QWidget*>(g_main.window->native_widget());
    frame->activateWindow();
    boxes->answer(BoxResult::no);
    QTest::keyClick(frame, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "DO YOU REALLY WANT TO EXIT?");
}

TEST_F(ProgramTest, EveryMenuLevelHasUniqueAccessKeysInEveryMode) {
    start();
    Window& w = *g_main.window;
    expect_unique_access_keys(menu_bar()->actions(), "title page");
    show_two_d_function();
    show_second_function();
    second_function_added();  // "Erase Another Function" beside "Return To Title Page"
    on_command(Command::grid);
    ASSERT_EQ(menu_caption(w, Command::add_function), "Erase Another Function");
    ASSERT_EQ(menu_caption(w, Command::grid), "Erase Grid");
    EXPECT_GE(expect_unique_access_keys(menu_bar()->actions(), "2D"), 8);
    show_three_d();
    expect_unique_access_keys(menu_bar()->actions(), "3D");
}

TEST_F(ProgramTest, ReturnPressesTheFocusedTitlePageButton) {
    start();
    int opened = 0;
    set_dialog_driver([&](Window& dialog) {
        opened = dialog.template_number();
        dialog.click(kCancel);
    });
    QWidget* two_d = main_window_control(Command::two_d_button);
    ASSERT_NE(two_d, nullptr);
    two_d->setFocus();
    QTest::keyClick(two_d, Qt::Key_Return);
    set_dialog_driver({});
    EXPECT_EQ(opened, 101);  // the Function dialog
}

std::vector<int> template_numbers() {
    std::vector<int> numbers;
    for (const QString& name : QDir(":/dialogs").entryList({"*.ui"}))
        numbers.push_back(name.section('_', 0, 0).toInt());
    return numbers;
}

// Every dialog: a close button and no minimize or maximize button; every push button with
// an access key; no access key twice.
TEST(DialogKeys, EveryDialogHasUniqueAccessKeysAndOnlyACloseButton) {
    for (int number : template_numbers()) {
        SCOPED_TRACE("dialog template " + std::to_string(number));
        Window* dialog = create_dialog(
            number, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Keys Test");
        ASSERT_NE(dialog, nullptr);
        auto* top = static_cast<QWidget*>(dialog->native_widget());
        const Qt::WindowFlags flags = top->windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(top->minimumSize(), top->maximumSize());  // nothing to maximize
        std::map<QChar, QString> keys;
        auto note = [&](const QString& text) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (key.isEmpty()) return;
            const QChar letter = key.toString().back().toLower();
            EXPECT_EQ(keys.count(letter), 0u) << text.toStdString() << " and " << keys[letter].toStdString();
            keys[letter] = text;
        };
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (button->text().isEmpty()) continue;
            if (qobject_cast<QPushButton*>(button)) {
                EXPECT_FALSE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->text().toStdString();
            }
            note(button->text());
        }
        for (QLabel* label : top->findChildren<QLabel*>()) {
            if (label->buddy()) note(label->text());
        }
        dialog->destroy();
        process_events(1);
    }
}

// Return presses the focused button, not the default one; Enter in a box presses the
// default button; Esc sends Cancel.
TEST(DialogKeys, ReturnPressesTheFocusedButtonAndEscCancels) {
    std::vector<int> pressed;
    Window* dialog = create_dialog(
        107,
        [&](Window&, const Event& e) -> std::intptr_t {
            if (e.kind == EventKind::command && e.code == Notification::clicked) pressed.push_back(e.id);
            return 0;
        },
        "Keys Test");
    ASSERT_NE(dialog, nullptr);
    auto* top = static_cast<QWidget*>(dialog->native_widget());
    QPushButton* derivative = nullptr;
    for (QPushButton* button : top->findChildren<QPushButton*>()) {
        if (button->property("id").toInt() == 1093) derivative = button;
    }
    ASSERT_NE(derivative, nullptr);
    derivative->setFocus();
    QTest::keyClick(derivative, Qt::Key_Return);
    QWidget* lower_limit = nullptr;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->property("id").toInt() == 1029) lower_limit = widget;
    }
    ASSERT_NE(lower_limit, nullptr);
    QTest::keyClick(lower_limit, Qt::Key_Enter);
    QTest::keyClick(lower_limit, Qt::Key_Escape);
    EXPECT_EQ(pressed, (std::vector<int>{1093, 1069, kCancel}));  // Draw Derivative, Calculate, Cancel
    dialog->destroy();
    process_events(1);
}

}  // namespace
