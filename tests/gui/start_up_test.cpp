// The start of the program with and without an entries file, and its end: Exit and the
// close box, with and without unsaved entries.

#include <QWidget>

#include <fstream>
#include <sstream>

#include "history/entries_file.h"
#include "history/entries_folder.h"
#include "history/entry_history.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "shell/settings.h"
#include "view2d/graph_view.h"

namespace {

// An unreadable path yields an empty string instead of an error, so a missing file shows up in the
// callers as a mismatch with the text they expect.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ProgramTest, StartsAtTheTitlePageWithOnlyHelpReachable) {
    start();
    Window& w = *g_main.window;
    EXPECT_TRUE(boxes->boxes().empty());  // the entries file was there
    EXPECT_EQ(g_history.size(), 1);
    EXPECT_EQ(w.title(), "QUORVANE");
    EXPECT_TRUE(w.window_visible());
    EXPECT_EQ(current_mode(), Mode::title_page);
    for (int command : menu_commands(w)) {
        SCOPED_TRACE(command);
        bool help = command == Command::help_topics || command == Command::about;
        EXPECT_EQ(menu_reachable(w, command), help);
    }
    // The list holds 0 for an entry without a command. Such entries count towards the 29, but the
    // loop below skips them because there is no command to ask the state of.
    std::vector<int> entries = toolbar_entries(w);
    EXPECT_EQ(entries.size(), 29u);
    EXPECT_EQ(entries.end()[-2], Command::return_to_title_button);
    for (int command : entries) {
        if (command == 0) continue;
        SCOPED_TRACE(command);
        EXPECT_FALSE(toolbar_enabled(w, command));
        EXPECT_FALSE(toolbar_checked(w, command));
    }
    for (int button :
         {Command::web_page_button, Command::two_d_button, Command::equation_button, Command::three_d_button})
        EXPECT_TRUE(w.visible(button));
    for (int button : {Command::stop_rotation, Command::resume_rotation, Command::return_rotation, Command::shading,
                       Command::move_back, Command::move_forward}) {
        EXPECT_TRUE(w.has_control(button));
        EXPECT_FALSE(w.visible(button));
    }
    EXPECT_FALSE(w.visible(kProgressBar));
    EXPECT_EQ(w.text(Command::two_d_button), "TWO D GRAPH");
    EXPECT_EQ(w.control_rect(Command::two_d_button).width, 175);
    EXPECT_EQ(w.control_rect(Command::web_page_button).height, 163);
}

TEST_F(ProgramTest, WithoutAnEntriesFileTheDownloadQuestionComes) {
    // The answer is queued before the start because the question comes up while start is still
    // running.
    boxes->answer(BoxResult::no);
    start(nullptr);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    const MessageBoxRequest& question = boxes->boxes()[0];
    // It names the folder the entries are read from, as the file system has it.
    EXPECT_EQ(question.text,
              "UNABLE TO FIND A FILE CONTAINING ENTRIES TO THE PROGRAM\n"
              " IF YOU WANT TO DOWNLOAD THIS FILE FROM OUR WEBSITE, CLICK 'Yes'\n"
              " PLACE THE FILE IN THE DIRECTORY <" +
                  std::filesystem::canonical(directory).string() +
                  ">\n"
                  " AND RESTART THE PROGRAM.\n"
                  " OTHERWISE, CLICK 'NO' TO CONTINUE");
    EXPECT_EQ(question.caption, "");
    EXPECT_EQ(question.icon, BoxIcon::warning);
    EXPECT_EQ(question.buttons, BoxButtons::yes_no);
    EXPECT_EQ(question.owner, g_main.window);
    EXPECT_TRUE(web_pages.empty());
    EXPECT_TRUE(g_history.empty());
    EXPECT_EQ(current_mode(), Mode::title_page);
}

TEST_F(ProgramTest, YesToTheDownloadQuestionOpensTheWebPage) {
    boxes->answer(BoxResult::yes);
    start(nullptr);
    EXPECT_EQ(web_pages, (std::vector<std::string>{kMakerWebPage}));
}

TEST_F(ProgramTest, ExitAsksFirstAndWritesNothingWithoutNewEntries) {
    start();
    // Read after the start, so the comparison at the end covers what the two exits do to the file.
    std::string before = read_file(directory / "Graph.dat");
    // No to the first exit leaves the window in place, and Yes to the second closes it. The
    // recorded boxes add up over both: one from each exit makes 2, which leaves no room for a save
    // question.
    boxes->answer(BoxResult::no);
    on_command(Command::exit);
    ASSERT_NE(g_main.window, nullptr);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "DO YOU REALLY WANT TO EXIT?");
    EXPECT_EQ(boxes->boxes()[0].caption, "Exit");
    EXPECT_EQ(boxes->boxes()[0].icon, BoxIcon::question);
    EXPECT_EQ(boxes->boxes()[0].buttons, BoxButtons::yes_no);

    boxes->answer(BoxResult::yes);
    on_command(Command::exit);
    EXPECT_EQ(g_main.window, nullptr);
    EXPECT_EQ(boxes->boxes().size(), 2u);  // nothing to save: no question
    EXPECT_EQ(read_file(directory / "Graph.dat"), before);
}

// The two queued answers are used in order: the first Yes confirms the exit, the second accepts
// the save. In the file the new entry stands before the loaded sin(x) one, and the empty part
// after & is still written as "&@ ".
TEST_F(ProgramTest, ExitWithNewEntriesOffersToSaveThem) {
    start();
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    EXPECT_TRUE(menu_enabled(*g_main.window, Command::save_new_entries));
    boxes->answer(BoxResult::yes);
    boxes->answer(BoxResult::yes);
    on_command(Command::exit);
    EXPECT_EQ(g_main.window, nullptr);
    ASSERT_EQ(boxes->boxes().size(), 2u);
    EXPECT_EQ(boxes->boxes()[1].text, "Save Your New Entries To File?");
    EXPECT_EQ(boxes->boxes()[1].caption, "Quit");
    EXPECT_EQ(read_file(directory / "Graph.dat"), "0 1 $ $ x^2 -10 10 $ $ sin(x) &@ ");
}

// Closing the window takes another path than Command::exit: the question about leaving is not
// asked, so one answer is enough. No to the save still closes the window and leaves the file with
// just the entry from the start.
TEST_F(ProgramTest, TheCloseBoxAsksAboutNewEntriesOnly) {
    start();
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    boxes->answer(BoxResult::no);
    static_cast<QWidget*>(g_main.window->native_widget())->close();
    EXPECT_EQ(g_main.window, nullptr);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "Save Your New Entries To File?");
    EXPECT_EQ(read_file(directory / "Graph.dat"), "-10 10 $ $ sin(x) &@ ");
}

// Saving from the menu has to clear both signs of unsaved work, the enabled menu item and the flag
// in the history; otherwise the exit would offer the same entries again.
TEST_F(ProgramTest, SaveNewEntriesWritesWithoutAsking) {
    start();
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    Window& w = *g_main.window;
    show_two_d_function();  // File is reachable in a graph mode
    ASSERT_TRUE(menu_choose(w, Command::save_new_entries));
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_FALSE(menu_enabled(w, Command::save_new_entries));
    EXPECT_FALSE(g_history.unsaved_changes());
    EXPECT_EQ(read_file(directory / "Graph.dat"), "0 1 $ $ x^2 -10 10 $ $ sin(x) &@ ");
}

// Started from the launcher entry the entries live in the user's data folder: read from
// there, named by the question, and written there by the first save, which creates the
// folder for the user alone; the current directory is left alone. Through a link the
// question names the folder the link leads to.
TEST_F(ProgramTest, FromTheLauncherTheEntriesLiveInTheUsersDataFolder) {
    const std::filesystem::path real = directory / "real data";
    std::filesystem::create_directories(real);
    std::filesystem::create_symlink(real, directory / "data");
    // Set before the start, because the start both reads from this folder and names it in the
    // question. The last part, quorvane, does not exist yet.
    set_entries_folder(directory / "data" / "quorvane");
    boxes->answer(BoxResult::no);
    start(nullptr);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    // canonical needs an existing path, so it resolves only the real folder and the missing
    // quorvane part is added by hand.
    EXPECT_NE(boxes->boxes()[0].text.find(" PLACE THE FILE IN THE DIRECTORY <" +
                                          std::filesystem::canonical(real).string() + "/quorvane>\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(real / "quorvane"));  // not before the first save

    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    show_two_d_function();
    ASSERT_TRUE(menu_choose(*g_main.window, Command::save_new_entries));
    EXPECT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(read_file(real / "quorvane" / "Graph.dat"), "0 1 $ $ x^2 &@ ");
    EXPECT_EQ(std::filesystem::status(real / "quorvane").permissions(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(file_exists("Graph.dat"));

    // The next start reads them from there.
    g_main.window->destroy();
    process_events(5);
    // The history is global and outlives the window. Without the clear the size of 1 below could
    // come from the entry left in memory instead of the file.
    g_history.clear();
    boxes->clear();
    // nullptr supplies no entries file, but the one saved above is still in the folder, so no
    // question is asked and no answer is queued.
    start(nullptr);
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_EQ(g_history.size(), 1);
}

// A data folder that cannot be made is reported with the system's reason, and the
// entries stay unsaved for another try.
TEST_F(ProgramTest, ADataFolderThatCannotBeMadeIsReported) {
    // The temporary stream is closed at the end of the statement, which leaves a regular file
    // named data. A folder cannot be made below it, and the system's text for that is "Not a
    // directory".
    std::ofstream(directory / "data") << "a file where the folder should be";
    set_entries_folder(directory / "data" / "quorvane");
    boxes->answer(BoxResult::no);
    start(nullptr);
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    show_two_d_function();
    ASSERT_TRUE(menu_choose(*g_main.window, Command::save_new_entries));
    // Box 0 is the download question from the start, box 1 the message about the failed save.
    ASSERT_EQ(boxes->boxes().size(), 2u);
    EXPECT_EQ(boxes->boxes()[1].text, failed_write_message("Not a directory"));
    EXPECT_TRUE(g_history.unsaved_changes());
}

}  // namespace
