/*
 * Defines the single shared set of main window requests for dialogs.
 */
#include "dialogs/main_window_services.h"

MainWindowServices g_main_services;
