#ifndef PLATFORM_SAVE_FILE_DIALOG_H
#define PLATFORM_SAVE_FILE_DIALOG_H

// The desktop's save-file dialog.

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

// One entry of the dialog's list of file types: its caption and the suffix of its files in
// lower case. The list shows it as "BMP Files (*.bmp *.BMP)", so that a file system that
// tells the cases apart hides neither graph.bmp nor GRAPH.BMP.
struct FileFilter {
    std::string caption;  // "BMP Files"
    std::string suffix;   // "bmp"
};

// "BMP Files (*.bmp *.BMP)".
std::string filter_text(const FileFilter& filter);

struct SaveFileRequest {
    Window* owner = nullptr;
    std::string title;                // "" for the desktop's own
    std::string initial_name;         // a name or a path, e.g. "Graph.bmp"
    std::vector<FileFilter> filters;  // the first one is chosen at first
    int* chosen_filter = nullptr;     // when given, receives the position of the filter chosen
};

// Asks for the name of a file to write (asking before replacing an existing one); returns
// the chosen path, "" when cancelled. A name typed without a suffix takes the lower-case
// suffix of the filter chosen ("graph" with "PNG Files": graph.png).
std::string ask_save_file_name(const SaveFileRequest& request);

// The name to offer after a save to `failed` did not succeed: its file name in the folder
// of `offered`, the name offered before. A folder where a save failed is not offered again
// (it may be one the chooser cannot even list, such as /proc).
std::string name_after_failed_save(const std::string& failed, const std::string& offered);

// Tests: the responder answers instead of the user; an empty function removes it.
void set_save_file_responder(std::function<std::string(const SaveFileRequest&)> responder);

#endif
