#ifndef PLATFORM_APPLICATION_H
#define PLATFORM_APPLICATION_H

// The application object and the one message loop of the user-interface thread.

#include <functional>
#include <string>
#include <vector>

// Creates the application object, sets LC_NUMERIC back to "C" (the toolkit applies the
// desktop's locale, which would print 1.5 as 1,5 and make strtod stop at the point), marks
// the calling thread as the user-interface thread and installs the message-box presenter.
// Call once, first thing in main; the object lives until the program ends.
void create_application(int& argc, char** argv);
// The same set-up for an application object made by someone else (test runners).
void init_platform();

// The program's identity on the desktop: the id of its launcher entry (the desktop
// matches windows to the entry and its icon by it), its version, and the bitmap resource
// of the icon that every window, dialog and message box carries unless it sets its own.
void set_application_identity(const char* application_id, const char* version, int icon);

// Runs the message loop until quit_message_loop; returns its exit code.
int run_message_loop();
// Ends the message loop (from its own thread) once the current event has been handled.
void quit_message_loop(int exit_code = 0);
// Handles the events that are waiting, for at most `milliseconds` (tests).
void process_events(int milliseconds = 0);

// The end of the desktop session: when the session manager asks the program to save its
// data before the session ends (logging out), `save` is called on the user-interface
// thread, with `may_ask` true when the session manager lets the program ask the user.
// The program is not ended there: the session manager does that afterwards, or the
// session goes on when someone cancels the log-out. An empty function removes it.
void set_session_end_handler(std::function<void(bool may_ask)> save);
// The program's own options the session manager starts it with again when it restores
// the session (after the toolkit's own restart command).
void set_session_restart_options(std::vector<std::string> options);

// The help handler the message boxes' Help button calls with the box's help topic.
void set_message_box_help(void (*open_help)(int topic));

#endif
