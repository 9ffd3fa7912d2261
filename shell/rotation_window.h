#ifndef SHELL_ROTATION_WINDOW_H
#define SHELL_ROTATION_WINDOW_H

// The main window's side of the rotation: its commands, the 3D tool buttons, menus and
// toolbar of a running, stopped and finished turn, and the messages of the turn's worker.

#include "platform/post_message.h"

// From the turn's worker to the main window: a step is drawn, the turn has ended.
inline constexpr int kTurnFrameMessage = kUserMessage + 61;
inline constexpr int kTurnEndedMessage = kUserMessage + 62;

// Installs the rotation's window services; once the main window exists.
void install_rotation_host();
// 40101, 40102, 40114, 114, 115, 116, 182 and 183 in the 3D mode.
void rotation_command(int command);
// The worker's messages; true when the message was one of them.
bool on_rotation_message(int number);
// The main window is going away: a turn still drawing ends.
void end_rotation_with_window();

#endif
