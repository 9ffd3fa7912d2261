#ifndef SHELL_PROGRAM_H
#define SHELL_PROGRAM_H

// The start of the program: the fault translator, the main window with its controls, the
// entries file, and the message loop. Returns the exit code when the loop ends.
int run_program(int argc, char** argv);

// The start-up without the message loop (tests drive the loop themselves): everything of
// run_program up to the loading of the entries file. False when the main window failed.
bool start_up();

// The message loop's own part for mouse moves: the graph tooltips (curves, grid lines,
// the title picture's curves).
void track_tooltips(const struct MouseHookEvent& event);

#endif
