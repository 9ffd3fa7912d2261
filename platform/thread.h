#ifndef PLATFORM_THREAD_H
#define PLATFORM_THREAD_H

// Worker threads: every long computation (sampling, the equation solver, the surface, the
// BMP export, the rotation animation, the shadows) is started through start_worker.
//
// A worker never touches a widget. It reports through post_message (platform/
// post_message.h) and shares with the user-interface thread only one-byte switches
// (AtomicFlag of formula/flag.h). The program does not join its workers one by one: a
// worker ends with its body, and wait_for_workers lets the end of the program (and tests)
// wait until none is left running.

#include <functional>

// Starts `body` on a new thread. An exception escaping `body` ends the program, as a fault
// on a worker thread always did (the guard covers the user-interface thread only).
void start_worker(std::function<void()> body);

// Blocks until every worker started so far has returned.
void wait_for_workers();

// The number of workers that have been started and have not yet returned.
int running_workers();

// True on the thread that created the application (the user-interface thread).
bool on_user_interface_thread();

// Records the calling thread as the user-interface thread; called once by the start-up.
void mark_user_interface_thread();

#endif
