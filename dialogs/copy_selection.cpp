/*
 * Builds the selection's picture in memory first and passes it to the clipboard in one call,
 * reporting percentages along the way.
 */
#include "dialogs/copy_selection.h"

#include "dialogs/main_window_commands.h"
#include "dialogs/main_window_services.h"
#include "output/clipboard_block.h"
#include "platform/clipboard.h"
#include "view2d/graph_view.h"

void copy_selection() {
    if (!g_screen_view.has_selection()) return;
    // May be null: the copy then runs without a bar.
    Window* main = g_main_services.window();
    auto progress = [main](int percent) {
        if (main) main->set_position(kProgressBar, percent);
    };
    if (main) {
        main->set_range(kProgressBar, 0, 100);
        // Reset before showing, so an earlier run's position never appears.
        main->set_position(kProgressBar, 0);
        main->show(kProgressBar, true);
    }
    const std::vector<std::uint8_t> block = selection_block(g_screen_view, progress);
    // An empty block leaves the clipboard's contents alone.
    if (!block.empty()) put_dib_on_clipboard(block.data(), block.size());
    progress(100);
    if (main) main->show(kProgressBar, false);
}
