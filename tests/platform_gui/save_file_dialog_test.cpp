// The save-file dialog lists a folder without reading a byte of its files: a file's icon
// and type come from its name and kind alone, so a folder such as /proc, whose files can
// block a reader for ever, cannot freeze the program.

#include "platform/save_file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names of the files in the watched folder that were opened since the last call.
std::vector<std::string> opened_files(int watch) {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16384];
    ssize_t n;
    while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && (event->mask & (IN_OPEN | IN_ACCESS)) != 0) names.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

TEST(SaveFileDialogTest, ListsAFolderWithoutReadingItsFiles) {
    const fs::path folder = fs::path(testing::TempDir()) / ("quorvane_chooser_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    // Names whose type only their content could tell, and one a suffix names.
    std::ofstream(folder / "blob") << "#!/bin/sh\necho\n";
    std::ofstream(folder / "status") << "%PDF-1.4\n";
    std::ofstream(folder / "graph.bmp") << "BM";
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_ACCESS), 0);

    bool listed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        for (QFileDialog::ViewMode mode : {QFileDialog::List, QFileDialog::Detail}) {
            dialog->setViewMode(mode);
            // Until the folder's listing has arrived and been drawn with its icons and types.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 1500) {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
                dialog->grab();
                for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
                    if (view->isVisible() && view->model() != nullptr &&
                        view->model()->rowCount(view->rootIndex()) >= 4)
                        listed = true;
            }
        }
        dialog->reject();
    });
    SaveFileRequest request;
    request.initial_name = (folder / "Graph.bmp").string();
    EXPECT_EQ(ask_save_file_name(request), "");
    EXPECT_TRUE(listed);
    EXPECT_EQ(opened_files(watch), std::vector<std::string>{});
    ::close(watch);
    fs::remove_all(folder);
}

// The list matches both cases of each suffix, and a name typed without one takes the
// chosen filter's, in lower case.
TEST(SaveFileDialogTest, AFilterMatchesBothCasesAndANameWithoutSuffixTakesTheLowerCaseOne) {
    const fs::path folder = fs::path(testing::TempDir()) / ("quorvane_filters_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"graph.bmp", "GRAPH.BMP", "other.png"}) std::ofstream(folder / name) << "x";
    struct Case {
        int filter;
        const char* typed;
        const char* chosen;
    };
    const Case cases[] = {{0, "sine", "sine.bmp"}, {1, "sine", "sine.png"}, {1, "SINE.PNG", "SINE.PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->nameFilters();
            dialog->selectNameFilter(shown.value(c.filter));
            emit dialog->filterSelected(shown.value(c.filter));  // as the user's choice in the list does
            dialog->selectFile(QString::fromStdString(c.typed));
            static_cast<QDialog*>(dialog)->accept();  // the Save button
        });
        SaveFileRequest request;
        request.initial_name = (folder / "Graph.bmp").string();
        request.filters = {{"BMP Files", "bmp"}, {"PNG Files", "png"}};
        int chosen_filter = -1;
        request.chosen_filter = &chosen_filter;
        EXPECT_EQ(ask_save_file_name(request), (folder / c.chosen).string());
        EXPECT_EQ(shown, (QStringList{"BMP Files (*.bmp *.BMP)", "PNG Files (*.png *.PNG)"}));
        EXPECT_EQ(chosen_filter, c.filter);
    }
    fs::remove_all(folder);
}

// A name without a folder opens the current folder, whatever folder the last dialog was
// left in (Qt remembers it), and a folder where a save failed is not among the recent ones.
TEST(SaveFileDialogTest, AFolderWhereTheSaveFailedIsNeitherOpenedNorListedAgain) {
    QString opened;
    QStringList recent;
    auto answer = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = dialog->directory().absolutePath();
        recent = dialog->history();
        static_cast<QDialog*>(dialog)->accept();
    };
    SaveFileRequest request;
    request.initial_name = "/proc/Graph.bmp";
    QTimer::singleShot(0, answer);
    EXPECT_EQ(ask_save_file_name(request), "/proc/Graph.bmp");
    EXPECT_EQ(opened, "/proc");
    request.initial_name = name_after_failed_save("/proc/Graph.bmp", "Graph.bmp");  // the save failed
    EXPECT_EQ(request.initial_name, "Graph.bmp");
    QTimer::singleShot(0, answer);
    EXPECT_EQ(ask_save_file_name(request), (fs::current_path() / "Graph.bmp").string());
    EXPECT_EQ(opened.toStdString(), fs::current_path().string());
    EXPECT_FALSE(recent.contains("/proc")) << recent.join(' ').toStdString();
}

}  // namespace
