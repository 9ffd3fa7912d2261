// The end of the desktop session, sent through Qt's own session API as the platform
// plugin sends it when the session manager asks the program to save before logging out:
// QPlatformSessionManager::appCommitData, which emits QGuiApplication::commitDataRequest
// with the application's QSessionManager. The offscreen platform's session manager never
// allows interaction, so a stand-in that answers allowsInteraction as the test wants
// takes its place behind the QSessionManager for the request.

#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <QtGui/qpa/qplatformsessionmanager.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "history/entries_folder.h"
#include "history/entry_history.h"
#include "platform/application.h"
#include "program_fixture.h"
#include "shell/main_window.h"

namespace {

class StandInSessionManager : public QPlatformSessionManager {
public:
    explicit StandInSessionManager(bool allows_interaction)
        : QPlatformSessionManager(QStringLiteral("session"), QStringLiteral("key")), allows_(allows_interaction) {}
    bool allowsInteraction() override { return allows_; }
    void release() override { released = true; }

    bool released = false;

private:
    bool allows_;
};

// Sends the session manager's request to save, after the toolkit has set its restart
// command as the platform plugin does; returns whether the interaction it granted was
// handed back, and the restart command the program left. (The sanitizer's type check is
// off here: Qt exports no type information of its private session class.)
__attribute__((no_sanitize("vptr"))) bool end_session(bool allows_interaction, QStringList* restart = nullptr) {
    QSessionManager* manager = QGuiApplicationPrivate::instance()->session_manager;
    auto* d = static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(manager));
    StandInSessionManager stand_in(allows_interaction);
    stand_in.setRestartCommand({QStringLiteral("quorvane"), QStringLiteral("-session"), QStringLiteral("id")});
    QPlatformSessionManager* platform = std::exchange(d->platformSessionManager, &stand_in);
    stand_in.appCommitData();
    d->platformSessionManager = platform;
    if (restart) *restart = stand_in.restartCommand();
    return stand_in.released;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The session manager ends the program by closing its window.
void close_main_window() { static_cast<QWidget*>(g_main.window->native_widget())->close(); }

TEST_F(ProgramTest, TheSessionsEndAsksWhereItMayAndTheCloseAfterItAsksNoMore) {
    start();
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    boxes->answer(BoxResult::yes);
    EXPECT_TRUE(end_session(true));
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "Save Your New Entries To File?");
    EXPECT_EQ(boxes->boxes()[0].caption, "Quit");
    EXPECT_EQ(boxes->boxes()[0].icon, BoxIcon::question);
    EXPECT_EQ(boxes->boxes()[0].buttons, BoxButtons::yes_no);
    EXPECT_EQ(read_file(directory / "Graph.dat"), "0 1 $ $ x^2 -10 10 $ $ sin(x) &@ ");
    ASSERT_NE(g_main.window, nullptr);  // the session manager ends the program, not the request

    close_main_window();
    EXPECT_EQ(g_main.window, nullptr);
    EXPECT_EQ(boxes->boxes().size(), 1u);
}

TEST_F(ProgramTest, NoAtTheSessionsEndStandsUntilTheEntriesChange) {
    start();
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    boxes->answer(BoxResult::no);
    end_session(true);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(read_file(directory / "Graph.dat"), "-10 10 $ $ sin(x) &@ ");

    // The log-out was cancelled and the user went on: the next end asks again.
    g_history.add_entry("0", "2", "$", "$", "x^2", 'y');
    boxes->answer(BoxResult::yes);
    close_main_window();
    EXPECT_EQ(g_main.window, nullptr);
    ASSERT_EQ(boxes->boxes().size(), 2u);
    EXPECT_EQ(boxes->boxes()[1].text, "Save Your New Entries To File?");
    EXPECT_EQ(read_file(directory / "Graph.dat"), "0 2 $ $ x^2 0 1 $ $ x^2 -10 10 $ $ sin(x) &@ ");
}

TEST_F(ProgramTest, WithoutInteractionTheSessionsEndWritesAsYesWould) {
    start();
    end_session(false);  // nothing new: nothing written
    EXPECT_TRUE(boxes->boxes().empty());

    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    EXPECT_FALSE(end_session(false));
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_EQ(read_file(directory / "Graph.dat"), "0 1 $ $ x^2 -10 10 $ $ sin(x) &@ ");
    EXPECT_FALSE(g_history.unsaved_changes());

    close_main_window();
    EXPECT_EQ(g_main.window, nullptr);
    EXPECT_TRUE(boxes->boxes().empty());
}

// Without interaction no box may come: a write that fails says why on standard error,
// and the entries stay unsaved, so that the close after it still asks.
TEST_F(ProgramTest, WithoutInteractionAFailedWriteGoesToStandardError) {
    std::ofstream(directory / "data") << "a file where the folder should be";
    set_entries_folder(directory / "data" / "quorvane");
    boxes->answer(BoxResult::no);
    start();
    boxes->clear();
    g_history.add_entry("0", "1", "$", "$", "x^2", 'y');
    testing::internal::CaptureStderr();
    end_session(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorvane: the new entries were not saved at the end of the session: "
              "The file is being used by another application\nNot a directory\n");
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_TRUE(g_history.unsaved_changes());

    boxes->answer(BoxResult::no);
    close_main_window();
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "Save Your New Entries To File?");
}

// The session restored at the next log-in starts the program with its entries folder.
TEST_F(ProgramTest, TheRestoredSessionKeepsTheEntriesFolder) {
    start();
    set_session_restart_options({"--user-data"});
    QStringList restart;
    end_session(false, &restart);
    set_session_restart_options({});
    EXPECT_EQ(restart, (QStringList{"quorvane", "-session", "id", "--user-data"}));
}

}  // namespace
