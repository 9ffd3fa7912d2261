#ifndef DIALOGS_MAIN_WINDOW_COMMANDS_H
#define DIALOGS_MAIN_WINDOW_COMMANDS_H

// The command numbers of the main window's menu items, accelerators, toolbar buttons and
// buttons (the numbers of the menu and toolbar tables in resources/). The shell's command
// table runs them; the dialogs enable and gray the main window's items by them.

// The commands of the main window.
namespace Command {
inline constexpr int equation_button = 111;
inline constexpr int two_d_button = 112;
inline constexpr int three_d_button = 113;
inline constexpr int stop_rotation = 114;
inline constexpr int resume_rotation = 115;
inline constexpr int return_rotation = 116;
inline constexpr int web_page_button = 117;
inline constexpr int shading = 119;
inline constexpr int move_back = 182;
inline constexpr int move_forward = 183;

inline constexpr int zoom_in_x = 40003;
inline constexpr int zoom_in_y = 40004;
inline constexpr int zoom_in_both = 40005;
inline constexpr int zoom_out_x = 40006;
inline constexpr int zoom_out_y = 40007;
inline constexpr int zoom_out_both = 40008;
inline constexpr int two_d_graph = 40009;
inline constexpr int grid = 40010;
inline constexpr int math_dialog = 40012;
inline constexpr int print = 40018;
inline constexpr int history_delete_item = 40021;
inline constexpr int history_find = 40022;
inline constexpr int history_find_next = 40023;
inline constexpr int erase_integral = 40029;
inline constexpr int save_as_file = 40030;
inline constexpr int erase_derivative = 40031;
inline constexpr int exit = 40032;
inline constexpr int unmark_indefinite = 40033;
inline constexpr int selection_stretch = 40046;
inline constexpr int selection_print = 40047;
inline constexpr int selection_save = 40048;
inline constexpr int stretch = 40049;
inline constexpr int undo_stretch = 40050;
inline constexpr int add_function = 40051;
inline constexpr int copy = 40052;
inline constexpr int switch_functions = 40054;
inline constexpr int mouse_move = 40063;
inline constexpr int mouse_select = 40064;
inline constexpr int equation = 40086;
inline constexpr int three_d_graph = 40091;
inline constexpr int save_new_entries = 40093;
inline constexpr int rotate_right = 40101;
inline constexpr int rotate_left = 40102;
inline constexpr int return_to_title = 40110;
inline constexpr int return_to_title_button = 40111;
inline constexpr int select_all = 40113;
inline constexpr int rotation_dialog = 40114;
inline constexpr int help_topics = 40115;
inline constexpr int selection_print_3d = 40116;
inline constexpr int selection_save_3d = 40117;
inline constexpr int selection_copy_3d = 40118;
inline constexpr int two_d_customization = 40123;
inline constexpr int restore = 40126;
inline constexpr int drawing_process = 40130;
inline constexpr int about = 40132;
inline constexpr int grid_properties = 40133;
inline constexpr int three_d_customization = 40139;
inline constexpr int calculator = 40140;
inline constexpr int help_key = 40109;
}  // namespace Command

// The main window's progress bar, which the dialogs' workers move too.
inline constexpr int kProgressBar = 903;

// The main window's accelerator table and the program's icon, which the History window
// shares.
inline constexpr int kAcceleratorTable = 114;
inline constexpr int kProgramIcon = 190;

#endif
