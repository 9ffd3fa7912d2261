#ifndef DIALOGS_THREE_D_TOOLTIP_MESSAGE_H
#define DIALOGS_THREE_D_TOOLTIP_MESSAGE_H

// The hint window "Tooltips For 3D" (template 222, "Tooltip Message Dialog Procedure"): a
// modeless note, shown when the 3D grid is switched on, that the box edges have coordinate
// tooltips. OK with "In the future, do not show this messsage" ticked keeps it from
// showing again in this run; OK or the close box ends it.

#include "platform/window.h"

inline constexpr int kThreeDTooltipMessageDialog = 222;
namespace ThreeDTooltipMessageControl {
inline constexpr int message = 1256;
inline constexpr int never_again = 1255;
}  // namespace ThreeDTooltipMessageControl

// Opens the hint window over `owner`, moved down by `offset_y` (the toolbar's height).
Window* open_three_d_tooltip_message(Window* owner, int offset_y);

#endif
