// Help pages, the web page's outcomes and the calculator's two, with the boxes, the pages
// opened and the programs started recorded instead of shown and run.

#include "platform/help.h"

#include <QApplication>
#include <QHelpContentWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/network.h"
#include "platform/process.h"
#include "platform/web_page.h"
#include "shell/help.h"
#include "shell/settings.h"

namespace {

struct Started {
    std::string program;
    std::vector<std::string> arguments;
};

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_program_starter([this](const std::string& program, const std::vector<std::string>& arguments) {
            attempts.push_back(program);
            for (const std::string& present : installed) {
                if (present == program) {
                    started.push_back({program, arguments});
                    return StartResult::started;
                }
            }
            return StartResult::not_found;
        });
        set_connection_query([this] { return connected; });
        set_web_page_opener([this](const std::string& address) {
            web_pages.push_back(address);
            return browser;
        });
        set_help_viewer([this](std::string_view page) {
            pages.emplace_back(page);
            return help_file_present;
        });
    }
    void TearDown() override {
        set_program_starter({});
        set_connection_query({});
        set_web_page_opener({});
        set_help_viewer({});
    }

    RecordingResponder boxes;
    std::vector<std::string> installed;
    std::vector<std::string> attempts;
    std::vector<Started> started;
    std::vector<std::string> pages;
    std::vector<std::string> web_pages;
    WebPageResult browser = WebPageResult::opened;
    bool connected = true;
    bool help_file_present = true;
};

TEST_F(HelpTest, PageNames) {
    EXPECT_EQ(help_page_name(16), "file16.htm");
    EXPECT_EQ(help_page_name(29, "switch"), "file29.htm#switch");
    EXPECT_EQ(help_page_name(19, "logbase"), "file19.htm#logbase");
    EXPECT_EQ(help_page_name(7, ""), "file7.htm");
}

TEST_F(HelpTest, AMissingHelpFileOffersTheDownload) {
    show_help(16);
    EXPECT_EQ(pages, (std::vector<std::string>{"file16.htm"}));
    EXPECT_TRUE(boxes.boxes().empty());

    help_file_present = false;
    boxes.answer(BoxResult::no);
    show_help(29, "switch");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const MessageBoxRequest& question = boxes.boxes()[0];
    // Both places the help file is looked for: beside the program, and the data directory
    // of the tree it is installed in.
    const std::string program = program_directory();
    const std::string tree = program.substr(0, program.rfind('/'));
    EXPECT_EQ(help_file_places(),
              (std::vector<std::string>{program + "/QuorvaneHelp.qch", tree + "/share/quorvane/QuorvaneHelp.qch"}));
    EXPECT_EQ(question.text, "TO VIEW HELP, YOU MUST HAVE <QuorvaneHelp.qch>\n IN THE SAME DIRECTORY AS <quorvane>: " +
                                 program + "\n OR IN THE DATA DIRECTORY: " + tree +
                                 "/share/quorvane\nCLICK 'YES' IF YOU WANT TO DOWNLOAD THIS FILE FROM OUR WEBSITE");
    EXPECT_EQ(question.caption, "ERROR");
    EXPECT_EQ(question.icon, BoxIcon::warning);
    EXPECT_EQ(question.buttons, BoxButtons::yes_no);
    EXPECT_EQ(question.owner, nullptr);
    EXPECT_TRUE(web_pages.empty());  // No: nothing more

    boxes.answer(BoxResult::yes);
    show_help(16);
    EXPECT_EQ(web_pages, (std::vector<std::string>{kMakerWebPage}));
}

TEST_F(HelpTest, TheWebPageHasItsOutcomes) {
    // No connection: the message, and nothing is opened.
    connected = false;
    open_web_page();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "INTERNET CONNECTION IS NOT ESTABLISHED");
    EXPECT_EQ(boxes.boxes()[0].caption, "ERROR");
    EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::warning);
    EXPECT_TRUE(web_pages.empty());

    // Handed to the desktop's browser: nothing more to say.
    connected = true;
    boxes.clear();
    open_web_page();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(web_pages, (std::vector<std::string>{kMakerWebPage}));

    struct Case {
        WebPageResult result;
        std::string text;
        const char* caption;
    } cases[] = {
        {WebPageResult::no_browser, "UNABLE TO FIND A WEB BROWSER PROGRAM ON YOU PC", ""},
        {WebPageResult::failed,
         std::string("UNABLE TO OPEN THE WEB PAGE IN A BROWSER\nPLEASE OPEN <") + kMakerWebPage + "> BY HAND", "ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        browser = c.result;
        boxes.clear();
        open_web_page();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].caption, c.caption);
        EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::warning);
    }
}

TEST_F(HelpTest, TheCalculatorIsTheFirstOneFound) {
    installed = {"galculator", "xcalc"};
    start_calculator();
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "galculator");
    EXPECT_TRUE(started[0].arguments.empty());

    installed.clear();
    start_calculator();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "UNABLE TO FIND CALCULATOR PROGRAM ON YOU PC");
    EXPECT_EQ(boxes.boxes()[0].caption, "");
    EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::warning);

    // A calculator that is there but fails to start is not reported.
    set_program_starter([](const std::string&, const std::vector<std::string>&) { return StartResult::failed; });
    boxes.clear();
    start_calculator();
    EXPECT_TRUE(boxes.boxes().empty());
}

// The compiled help file beside the program: every topic the program asks for opens in
// the help window, at its anchor, and the contents pane marks the topic opened.
TEST(HelpFileTest, EveryTopicOfTheProgramIsInTheHelpFile) {
    ASSERT_TRUE(show_help_page("file16.htm"));
    EXPECT_TRUE(help_window_open());
    EXPECT_EQ(help_window_page(), "file16.htm");
    const int topics[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 14, 15, 16,
                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    for (int topic : topics) {
        SCOPED_TRACE(topic);
        ASSERT_TRUE(show_help_page(help_page_name(topic)));
        EXPECT_EQ(help_window_page(), help_page_name(topic));
        EXPECT_FALSE(help_window_page_title().empty());  // the page is there, not just asked for
    }
    EXPECT_EQ(help_window_page_title(), "Mouse modes");
    ASSERT_TRUE(show_help_page("file29.htm#switch"));
    EXPECT_EQ(help_window_page(), "file29.htm#switch");

    // A double-click on a topic of the contents pane shows that page and marks that topic,
    // not the page shown before it. (Here, not in a test of its own: the help collection in
    // the cache directory is registered afresh by each process that opens the window.)
    QHelpContentWidget* contents = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "DezIviro") contents = window->findChild<QHelpContentWidget*>();
    }
    ASSERT_NE(contents, nullptr);
    for (int waited = 0; waited < 5000 && contents->model()->rowCount() == 0; waited += 10) QTest::qWait(10);
    contents->expandAll();
    QTest::qWait(50);
    for (const char* topic : {"Mouse modes", "Zooming", "The entry history"}) {
        SCOPED_TRACE(topic);
        const QModelIndexList found = contents->model()->match(contents->model()->index(0, 0), Qt::DisplayRole, topic,
                                                               1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        contents->scrollTo(found[0]);
        const QPoint centre = contents->visualRect(found[0]).center();
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(contents->viewport(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(help_window_page_title(), topic);
        EXPECT_EQ(contents->currentIndex().data().toString().toStdString(), topic);
    }
    close_help_window();
    EXPECT_FALSE(help_window_open());

    // Esc and Ctrl+W close it, as the desktop's keys close such a window.
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        ASSERT_TRUE(show_help_page("file16.htm"));
        ASSERT_TRUE(help_window_open());
        QTest::keyClick(contents->window(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(help_window_open()) << QKeySequence(key).toString().toStdString();
    }

    std::string real = help_file_path();
    set_help_file_path("/nonexistent/QuorvaneHelp.qch");
    EXPECT_FALSE(show_help_page("file16.htm"));
    set_help_file_path(real);
}

}  // namespace
