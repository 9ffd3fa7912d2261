// The About box: its picture, name, version and notice, its help, and how it closes.

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customization_fixture.h"
#include "dialogs/about_dialog.h"
#include "dialogs/main_window_commands.h"
#include "packaging/program_identity.h"
#include "platform/dialog.h"
#include "shell/settings.h"

namespace {

// Goes through the labels below the dialog's native widget and decides at the first one whose
// control property equals the id. A label with a null pixmap gives false, and so does an id that
// no label carries.
bool has_picture(Window& w, int id) {
    for (QLabel* label : static_cast<QWidget*>(w.native_widget())->findChildren<QLabel*>()) {
        if (label->property("quorvane_control").toInt() == id) return !label->pixmap().isNull();
    }
    return false;
}

TEST_F(CustomizationTest, AboutShowsNameVersionAndNoticeAndClosesWithEsc) {
    command(
        kAboutDialog,
        [](Window& w) {
            EXPECT_TRUE(has_picture(w, AboutControl::picture));
            EXPECT_EQ(w.text(AboutControl::name_and_version), std::string("Quorvane ") + kProgramVersion);
            const std::string notice = w.text(AboutControl::notice);
            EXPECT_NE(notice.find(kMakerOwner), std::string::npos);
            EXPECT_NE(notice.find(kMakerContactAddress), std::string::npos);
            right_click(w, AboutControl::notice);
            right_click(w, AboutControl::picture);
            auto* dialog = static_cast<QWidget*>(w.native_widget());
            QTest::keyClick(dialog, Qt::Key_F1);
            QTest::keyClick(dialog, Qt::Key_Escape);
            // The box has to hide within two seconds of Esc, and nothing else in the driver closes
            // it.
            EXPECT_TRUE(wait_until([&] { return !w.window_visible(); }, 2000));
        },
        Command::about);
    // The notice, the picture and F1 each ask for the same page, which makes three entries; Esc
    // adds none.
    EXPECT_EQ(help_pages, (std::vector<std::string>(3, "file16.htm")));
}

}  // namespace
