// The Text Find dialog and Find / Find Next of the History window: the search history
// newest first, matches only in the view's kind, the wrap-around questions, and where Find
// Next goes on after the found entry was moved or deleted.

#include <QComboBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/text_find_dialog.h"
#include "history/entries_file.h"
#include "history_window_fixture.h"
#include "platform/menu.h"

namespace {

namespace Cmd = HistoryCommand;

// 2D rows: sin(x), x^2, cos(x), x^3; 3D rows: x^2+y^2 (the head of the list), y^2*x.
constexpr const char* kEntries =
    "-5 5 -5 5 x^2+y^2 -10 10 $ $ sin(x) 0 5 $ $ x^2 -1 1 $ $ cos(x) -1 1 $ $ x^3 -2 2 -2 2 y^2*x "
    "&-3 3 -3 3 x^2+y^2-4 @ sin cos ";

constexpr const char* kEndOfList = "END OF FILE HAS BEEN REACHED\nDO YOU WANT TO START FROM BEGINNING?";

std::vector<std::string> newest_first(const SearchHistory& search) {
    std::vector<std::string> texts;
    search.for_each_newest_first([&texts](const std::string& text) { texts.push_back(text); });
    return texts;
}

class TextFindTest : public HistoryWindowTest {
protected:
    // "Find" of the History window with `text` typed into the dialog. A text the dialog
    // cannot find keeps it open; then it is cancelled.
    void find(Window& w, const std::string& text, bool from_selection = false, bool findable = true) {
        on_dialog([&](Window& d) {
            d.type_text(TextFind::find_what, text);
            if (from_selection)
                d.check_radio(TextFind::from_beginning, TextFind::from_selection, TextFind::from_selection);
            d.click(TextFind::find);
            if (!findable) {
                EXPECT_EQ(boxes->boxes().size(), 1u);  // the dialog is still up with its message
                d.click(kCancel);
            }
        });
        EXPECT_TRUE(menu_choose(w, Cmd::find));
    }

    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : boxes->boxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(TextFindTest, DialogOffersTheSearchHistoryNewestFirst) {
    for (bool row_selected : {false, true}) {
        SCOPED_TRACE(row_selected);
        load(kEntries);
        Window& w = open(EntryKind::two_d);
        if (row_selected) w.click_row(kHistoryListView, 1);
        std::vector<std::string> items;
        on_dialog([&](Window& d) {
            EXPECT_EQ(d.title(), "Text Find");
            EXPECT_EQ(d.enabled(TextFind::from_selection), row_selected);
            EXPECT_TRUE(d.checked(TextFind::from_beginning));
            EXPECT_FALSE(d.checked(TextFind::from_selection));
            EXPECT_EQ(d.text(TextFind::find_what), "");
            for (int i = 0; i < d.item_count(TextFind::find_what); ++i)
                items.push_back(d.item_text(TextFind::find_what, i));
            d.click(kCancel);
        });
        EXPECT_TRUE(menu_choose(w, Cmd::find));
        EXPECT_EQ(items, (std::vector<std::string>{"cos", "sin"}));
        // Cancel grays Find Next and the row commands and leaves no row selected.
        EXPECT_FALSE(menu_enabled(w, Cmd::find_next));
        EXPECT_FALSE(menu_enabled(w, Cmd::select));
        EXPECT_EQ(w.selected_row(kHistoryListView), -1);
        close_history_window();
        requester->destroy();
        requester = nullptr;
    }
}

TEST_F(TextFindTest, FindSelectsTheFirstMatchOfTheViewsKind) {
    struct Case {
        const char* text;
        int selected;         // the row selected before, -1 none
        bool from_selection;  // "From Current Selection"
        BoxResult answer;     // to "END OF FILE HAS BEEN REACHED..."
        int row;              // selected afterwards
        std::vector<std::string> boxes;
        int stored;  // search strings afterwards
    };
    const Case cases[] = {
        {"x^", -1, false, BoxResult::yes, 1, {}, 3},                           // not the 3D entry at the head
        {"y^2", -1, false, BoxResult::yes, -1, {"UNABLE TO FIND STRING"}, 2},  // only in other kinds
        {"sin", -1, false, BoxResult::yes, 0, {}, 2},                          // stored already
        {"cos", 2, true, BoxResult::yes, 2, {}, 2},                            // the selected row itself
        {"x^", 2, true, BoxResult::yes, 3, {}, 3},
        {"x^2", 3, true, BoxResult::yes, 1, {kEndOfList}, 3},
        {"x^2", 3, true, BoxResult::no, 3, {kEndOfList}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from row " + std::to_string(c.selected));
        load(kEntries);
        boxes.reset();  // a fresh queue of answers
        boxes = std::make_unique<RecordingResponder>();
        Window& w = open(EntryKind::two_d);
        if (c.selected >= 0) w.click_row(kHistoryListView, c.selected);
        boxes->answer(c.answer);
        bool findable = c.boxes.empty() || c.boxes[0] != kUnableToFindString;
        find(w, c.text, c.from_selection, findable);
        EXPECT_EQ(box_texts(), c.boxes);
        EXPECT_EQ(w.selected_row(kHistoryListView), c.row);
        EXPECT_EQ(menu_enabled(w, Cmd::find_next), findable);
        EXPECT_EQ(menu_enabled(w, Cmd::move_to_top), c.row >= 0);
        EXPECT_EQ(g_history.search_history.count, c.stored);
        EXPECT_EQ(g_history.search_history.changed, c.stored > 2);
        if (!boxes->boxes().empty()) {
            EXPECT_EQ(boxes->boxes()[0].caption, "Find");
            EXPECT_EQ(boxes->boxes()[0].icon, findable ? BoxIcon::question : BoxIcon::warning);
        }
        close_history_window();
        requester->destroy();
        requester = nullptr;
        g_history.search_history.changed = false;
    }
}

TEST_F(TextFindTest, TheTwentyFirstTextReplacesTheOldestAndTheFileKeepsTheOrder) {
    load(kEntries);
    Window& w = open(EntryKind::two_d);
    const std::vector<std::string> texts = {"s", "si", "i", "in", "n", "n(", "(", "(x", "x", "x)",
                                            ")", "x^", "^", "^2", "2", "^3", "3", "c",  "co"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        find(w, text);
    }
    std::vector<std::string> expected(texts.rbegin(), texts.rend());
    expected.push_back("cos");  // "sin", the oldest, has gone
    EXPECT_EQ(newest_first(g_history.search_history), expected);

    std::vector<std::string> items;
    on_dialog([&](Window& d) {
        for (int i = 0; i < d.item_count(TextFind::find_what); ++i)
            items.push_back(d.item_text(TextFind::find_what, i));
        d.click(kCancel);
    });
    EXPECT_TRUE(menu_choose(w, Cmd::find));
    EXPECT_EQ(items, expected);

    EntryHistory read_back;
    EXPECT_TRUE(read_entries(read_back, format_entries(g_history), true));
    EXPECT_EQ(newest_first(read_back.search_history), expected);
}

TEST_F(TextFindTest, FindNextStepsThroughTheMatchesAndAsksAtTheEnd) {
    load(kEntries);
    Window& w = open(EntryKind::two_d);
    // Enter in the Find What box presses "Find", the default button.
    on_dialog([](Window& d) {
        d.type_text(TextFind::find_what, "x^");
        QWidget* box = static_cast<QWidget*>(d.native_widget())->findChild<QComboBox*>();
        QTest::keyClick(box->focusProxy() ? box->focusProxy() : box, Qt::Key_Return);
    });
    EXPECT_TRUE(menu_choose(w, Cmd::find));
    EXPECT_EQ(w.selected_row(kHistoryListView), 1);
    EXPECT_TRUE(press_accelerator(w, "F3"));
    EXPECT_EQ(w.selected_row(kHistoryListView), 3);
    EXPECT_TRUE(boxes->boxes().empty());

    boxes->answer(BoxResult::yes);
    EXPECT_TRUE(menu_choose(w, Cmd::find_next));
    ASSERT_EQ(boxes->boxes().size(), 1u);
    const MessageBoxRequest& question = boxes->boxes()[0];
    EXPECT_EQ(question.text, kEndOfList);
    EXPECT_EQ(question.caption, "Find");
    EXPECT_EQ(question.icon, BoxIcon::question);
    EXPECT_EQ(question.buttons, BoxButtons::yes_no);
    EXPECT_EQ(w.selected_row(kHistoryListView), 1);  // the first match again

    EXPECT_TRUE(menu_choose(w, Cmd::find_next));
    EXPECT_EQ(w.selected_row(kHistoryListView), 3);
    boxes->clear();
    boxes->answer(BoxResult::no);
    EXPECT_TRUE(menu_choose(w, Cmd::find_next));
    EXPECT_EQ(box_texts(), std::vector<std::string>{kEndOfList});
    EXPECT_FALSE(menu_enabled(w, Cmd::select));
    EXPECT_FALSE(menu_enabled(w, Cmd::delete_item));
    EXPECT_FALSE(menu_enabled(w, Cmd::move_to_top));
    EXPECT_EQ(w.selected_row(kHistoryListView), -1);

    boxes->clear();
    EXPECT_TRUE(menu_choose(w, Cmd::find_next));
    EXPECT_EQ(box_texts(), std::vector<std::string>{"UNABLE TO FIND STRING"});
    EXPECT_EQ(boxes->boxes()[0].icon, BoxIcon::warning);
}

TEST_F(TextFindTest, FindNextGoesOnFromTheEntryBeforeADeletedMatch) {
    struct Case {
        EntryKind mode;
        const char* text;
        int found_row;
        std::vector<std::string> after_delete;  // the formulas listed after Delete Item
        int next_row;
    };
    const Case cases[] = {
        {EntryKind::two_d, "x^", 1, {"sin(x)", "cos(x)", "x^3"}, 2},
        // The match is the head of the whole list.
        {EntryKind::three_d, "y^2", 0, {"y^2*x"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        load(kEntries);
        boxes->clear();
        Window& w = open(c.mode);
        find(w, c.text);
        ASSERT_EQ(w.selected_row(kHistoryListView), c.found_row);
        EXPECT_TRUE(menu_choose(w, Cmd::delete_item));
        EXPECT_EQ(column(w), c.after_delete);
        EXPECT_TRUE(menu_choose(w, Cmd::find_next));
        EXPECT_TRUE(boxes->boxes().empty());
        EXPECT_EQ(w.selected_row(kHistoryListView), c.next_row);
        close_history_window();
        requester->destroy();
        requester = nullptr;
    }
}

TEST_F(TextFindTest, MoveToTopKeepsTheFindPositionOnItsEntry) {
    load(kEntries);
    Window& w = open(EntryKind::two_d);
    find(w, "x^");
    ASSERT_EQ(w.selected_row(kHistoryListView), 1);  // x^2
    w.click_row(kHistoryListView, 3);
    EXPECT_TRUE(menu_choose(w, Cmd::move_to_top));
    EXPECT_EQ(column(w), (std::vector<std::string>{"x^3", "sin(x)", "x^2", "cos(x)"}));
    // Nothing after x^2 matches any more: the end of the list is reached.
    boxes->answer(BoxResult::yes);
    EXPECT_TRUE(menu_choose(w, Cmd::find_next));
    EXPECT_EQ(box_texts(), std::vector<std::string>{kEndOfList});
    EXPECT_EQ(w.selected_row(kHistoryListView), 0);
}

}  // namespace
