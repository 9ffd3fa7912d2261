#ifndef SHELL_HELP_H
#define SHELL_HELP_H

// Help topics, the maker's web page and the calculator.

#include <string>

// The page of a topic: "file16.htm", or with an anchor "file29.htm#switch".
std::string help_page_name(int topic, const char* anchor = nullptr);

// Shows a topic in the help window; when the help file cannot be shown, asks whether to
// download it from the maker's web page.
void show_help(int topic, const char* anchor = nullptr);
// The same for a page name made by help_page_name.
void show_help_page_or_ask(const std::string& page);
// The question asked then; it names both places the help file is looked for.
std::string missing_help_file_message();

// Opens the maker's web page in the desktop's browser (the desktop's own service), after
// checking the connection.
void open_web_page();

// Starts the desktop's calculator (the first one found on PATH); says so when none is.
void start_calculator();

// The calculators looked for, in this order.
inline constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc"};

#endif
