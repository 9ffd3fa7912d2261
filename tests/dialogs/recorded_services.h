/*
 * Wraps callbacks of the global g_main_services while an object of this class lives: a wrapper
 * adds a line to requests, then calls the callback saved in installed_. The saved copy is made
 * before the first callback is replaced, and the destructor puts it back. The wrappers hold this,
 * so the object must stay in place, and nested objects must end in reverse order.
 */
#ifndef TESTS_DIALOGS_RECORDED_SERVICES_H
#define TESTS_DIALOGS_RECORDED_SERVICES_H

// Main-window services that write down every request a dialog makes of the main window and
// pass it on to the services the shell installed, which come back at the end.

#include <string>
#include <vector>

#include "dialogs/main_window_services.h"

class RecordedServices {
public:
    RecordedServices() : installed_(g_main_services) {
        MainWindowServices& s = g_main_services;
        s.state_entry = [this] { record("state_entry", installed_.state_entry); };
        s.state_2d = [this] { record("state_2d", installed_.state_2d); };
        s.state_equation = [this] { record("state_equation", installed_.state_equation); };
        s.update_grid_caption = [this] { record("update_grid_caption", installed_.update_grid_caption); };
        s.second_function_added = [this] { record("second_function_added", installed_.second_function_added); };
        s.erase_second_function = [this] { record("erase_second_function", installed_.erase_second_function); };
        s.release_three_d_graph = [this] { record("release_three_d_graph", installed_.release_three_d_graph); };
        // The argument becomes part of the line: a call with 1 is written as "set_integral_shown
        // 1".
        s.set_integral_shown = [this](int flag) {
            requests.push_back("set_integral_shown " + std::to_string(flag));
            installed_.set_integral_shown(flag);
        };
        s.show_help = [this](int topic, const char* anchor) {
            // A null anchor is left out of the line, since a string cannot be built from it.
            requests.push_back("show_help " + std::to_string(topic) + (anchor ? std::string(" ") + anchor : ""));
            installed_.show_help(topic, anchor);
        };
    }
    ~RecordedServices() { g_main_services = installed_; }
    RecordedServices(const RecordedServices&) = delete;
    RecordedServices& operator=(const RecordedServices&) = delete;

    std::vector<std::string> requests;

private:
    template <typename Request>
    void record(const char* name, const Request& pass_on) {
        // Written before the call, so requests that the service itself causes come after it.
        requests.push_back(name);
        pass_on();
    }

    MainWindowServices installed_;
};

#endif
