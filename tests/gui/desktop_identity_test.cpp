// The program as the desktop sees it: the launcher entry's id and the version it
// announces, and the icon on the main window and on the dialogs it opens.

#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

#include "packaging/program_identity.h"
#include "platform/dialog.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"

namespace {

bool carries_the_icon(const Window& w) {
    const QIcon icon = static_cast<QWidget*>(w.native_widget())->window()->windowIcon();
    // Every size a title bar or a window list asks for is drawn, not scaled.
    return icon.availableSizes().contains(QSize(16, 16)) && icon.availableSizes().contains(QSize(256, 256));
}

TEST_F(ProgramTest, TheWindowsCarryTheProgramsIdentity) {
    start();
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), kApplicationId);
    EXPECT_EQ(QCoreApplication::applicationVersion().toStdString(), kProgramVersion);
    EXPECT_TRUE(carries_the_icon(*g_main.window));

    std::vector<int> dialogs;
    set_dialog_driver([&dialogs](Window& dialog) {
        if (carries_the_icon(dialog)) dialogs.push_back(dialog.template_number());
        dialog.click(kCancel);
    });
    on_command(Command::two_d_button);
    on_command(Command::return_to_title_button);
    on_command(Command::equation_button);
    EXPECT_EQ(dialogs.size(), 2u);
}

}  // namespace
