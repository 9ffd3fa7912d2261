/*
 * Turns a topic number into a page name, shows that page, and offers the web page when it cannot
 * be shown. Control runs from show_help through help_page_name to show_help_page_or_ask, and on
 * Yes to open_web_page, which is also usable by itself. The showing functions return nothing:
 * their failures end in message boxes. The calculator search stands apart from this path.
 */
#include "shell/help.h"

#include <vector>

#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/network.h"
#include "platform/process.h"
#include "platform/web_page.h"
#include "shell/main_window.h"
#include "shell/settings.h"

// A null anchor and an empty one both give the plain page, so no name ends in a bare '#'.
std::string help_page_name(int topic, const char* anchor) {
    std::string page = "file" + std::to_string(topic) + ".htm";
    if (anchor && *anchor) {
        page += '#';
        page += anchor;
    }
    return page;
}

namespace {

// Cuts at the last slash: "/opt/q/a.qch" gives "/opt/q". A path without a slash comes back whole.
std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

}  // namespace

std::string missing_help_file_message() {
    // Two places at least are needed, the program's directory first and the data directory second;
    // at() throws when one is missing.
    const std::vector<std::string> places = help_file_places();
    return "TO VIEW HELP, YOU MUST HAVE <QuorvaneHelp.qch>\n IN THE SAME DIRECTORY AS <quorvane>: " +
           directory_of(places.at(0)) + "\n OR IN THE DATA DIRECTORY: " + directory_of(places.at(1)) +
           "\nCLICK 'YES' IF YOU WANT TO DOWNLOAD THIS FILE FROM OUR WEBSITE";
}

void show_help_page_or_ask(const std::string& page) {
    if (show_help_page(page)) return;
    BoxResult answer = show_message_box(missing_help_file_message(), "ERROR", BoxIcon::warning, BoxButtons::yes_no);
    if (answer == BoxResult::yes) open_web_page();
}

void show_help(int topic, const char* anchor) { show_help_page_or_ask(help_page_name(topic, anchor)); }

namespace {

// A warning captioned "ERROR" over the main window.
void show_web_page_error(const std::string& text) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = "ERROR";
    request.icon = BoxIcon::warning;
    request.owner = g_main.window;
    show_message_box(request);
}

}  // namespace

void open_web_page() {
    // Checked before the opener is tried, so without a connection the user gets this box and no
    // browser is started.
    if (!internet_connection_available()) {
        show_web_page_error("INTERNET CONNECTION IS NOT ESTABLISHED");
        return;
    }
    // The desktop's own service shows the page in whatever browser the user chose.
    switch (open_web_address(kMakerWebPage)) {
        case WebPageResult::opened: return;
        case WebPageResult::no_browser:
            show_message_box("UNABLE TO FIND A WEB BROWSER PROGRAM ON YOU PC", "", BoxIcon::warning, BoxButtons::ok);
            return;
        case WebPageResult::failed:
            // An opener that is there but fails is reported with the address, so that it
            // can be opened by hand.
            show_web_page_error(std::string("UNABLE TO OPEN THE WEB PAGE IN A BROWSER\nPLEASE OPEN <") + kMakerWebPage +
                                "> BY HAND");
            return;
    }
}

void start_calculator() {
    // Just not_found moves on to the next name; the box below appears after all five names gave
    // it.
    for (const char* calculator : kCalculators) {
        StartResult result = start_program(calculator, {});
        if (result != StartResult::not_found) return;  // started, or failed silently
    }
    show_message_box("UNABLE TO FIND CALCULATOR PROGRAM ON YOU PC", "", BoxIcon::warning, BoxButtons::ok);
}
