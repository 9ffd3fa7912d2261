#include "shell/help.h"

#include <vector>

#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/network.h"
#include "platform/process.h"
#include "shell/main_window.h"
#include "shell/settings.h"

std::string help_page_name(int topic, const char* anchor) {
    std::string page = "file" + std::to_string(topic) + ".htm";
    if (anchor && *anchor) {
        page += '#';
        page += anchor;
    }
    return page;
}

namespace {

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

}  // namespace

std::string missing_help_file_message() {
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

// An opener that fails does so at once; one still running after this long has handed the
// page to a browser.
constexpr int kOpenerWatchSeconds = 15;

void report_web_page_not_opened() {
    MessageBoxRequest request;
    request.text = std::string("UNABLE TO OPEN THE WEB PAGE IN A BROWSER\nPLEASE OPEN <") + kMakerWebPage + "> BY HAND";
    request.caption = "ERROR";
    request.icon = BoxIcon::warning;
    request.owner = g_main.window;
    show_message_box(request);
}

}  // namespace

void open_web_page() {
    if (!internet_connection_available()) {
        MessageBoxRequest request;
        request.text = "INTERNET CONNECTION IS NOT ESTABLISHED";
        request.caption = "ERROR";
        request.icon = BoxIcon::warning;
        request.owner = g_main.window;
        show_message_box(request);
        return;
    }
    // The desktop's usual opener shows the page in whatever browser the user chose; the
    // others stand in where there is none. The address goes as an argument, never through
    // a shell. An opener that is there but fails (xdg-open without a browser set up ends
    // with an error at once) is reported with the address, so it can be opened by hand.
    for (const char* opener : kBrowserOpeners) {
        std::vector<std::string> arguments;
        if (std::string(opener) == "gio") arguments.push_back("open");
        arguments.push_back(kMakerWebPage);
        const StartResult result = start_program_watched(opener, arguments, kOpenerWatchSeconds, [](int status) {
            if (status != 0) report_web_page_not_opened();
        });
        if (result == StartResult::failed) report_web_page_not_opened();
        if (result != StartResult::not_found) return;
    }
    show_message_box("UNABLE TO FIND A WEB BROWSER PROGRAM ON YOU PC", "", BoxIcon::warning, BoxButtons::ok);
}

void start_calculator() {
    for (const char* calculator : kCalculators) {
        StartResult result = start_program(calculator, {});
        if (result != StartResult::not_found) return;  // started, or failed silently
    }
    show_message_box("UNABLE TO FIND CALCULATOR PROGRAM ON YOU PC", "", BoxIcon::warning, BoxButtons::ok);
}
