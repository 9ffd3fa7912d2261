#ifndef DIALOGS_THREE_D_CUSTOMIZATION_DIALOG_H
#define DIALOGS_THREE_D_CUSTOMIZATION_DIALOG_H

// The "ThreeD Customization" dialog (template 244, "3D Customization Main Dialog") with its
// three pages, made and destroyed as the tabs change: "Colors" (234, "3D Colors Dialog
// Procedure"), "Visual Effects" (1, "3D Visual Effects Dialog Procedure") and "Other
// Features" (132, "3D Customization Dialog Procedure"). The pages edit the working copy
// of the 3D settings, which the preview figure beside the tabs shows at once; OK applies it
// and redraws, computing the shadows first on a worker while shading is on; Cancel drops it.

#include <cstdint>

#include "platform/post_message.h"
#include "platform/window.h"

inline constexpr int kThreeDCustomizationDialog = 244;
inline constexpr int kColorsPage = 234;
inline constexpr int kVisualEffectsPage = 1;
inline constexpr int kOtherFeaturesPage = 132;

namespace CustomizationControl {
// The main dialog.
inline constexpr int preview = 1313;
inline constexpr int tabs = 1314;
inline constexpr int progress = 1175;
// Colors: the scheme buttons 'r', 'g', 'b', 'c', 'm', 'y', '1', 'o', their swatches, the wheel.
inline constexpr int scheme_red = 1236;
inline constexpr int scheme_green = 1237;
inline constexpr int scheme_blue = 1231;
inline constexpr int scheme_cyan = 1232;
inline constexpr int scheme_magenta = 1233;
inline constexpr int scheme_yellow = 1234;
inline constexpr int scheme_grey = 1235;
inline constexpr int scheme_custom = 1087;
inline constexpr int wheel = 1295;
// Visual Effects.
inline constexpr int fog = 1157;
inline constexpr int ambient = 1166;
inline constexpr int light_x = 1163;
inline constexpr int light_y = 1164;
inline constexpr int light_z = 1165;
inline constexpr int shiny = 1169;
inline constexpr int shininess = 1170;
inline constexpr int shading = 1173;
inline constexpr int default_settings = 1168;
// Other Features.
inline constexpr int vertical = 1290;
inline constexpr int horizontal = 1291;
inline constexpr int polygons = 1143;
inline constexpr int lines = 1144;
inline constexpr int pixels = 1145;
inline constexpr int limit_box = 1153;
inline constexpr int limit = 1155;
inline constexpr int z_min_text = 1251;
inline constexpr int z_max_text = 1254;
inline constexpr int toolbar = 1150;
inline constexpr int fit_z = 1320;  // "Fit Z To The Box"
}  // namespace CustomizationControl

// The shadow computation ended without completing (it was cancelled).
inline constexpr int kShadowsIncompleteMessage = kUserMessage + 8;
// The shadow computation completed.
inline constexpr int kShadowsDoneMessage = kUserMessage + 63;

// Runs the dialog over the main window in the 3D mode; 1 after OK, 0 after Cancel.
std::intptr_t run_three_d_customization();

// The page shown now (nullptr while none), for tests.
Window* three_d_customization_page();

#endif
