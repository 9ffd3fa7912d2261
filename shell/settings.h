#ifndef SHELL_SETTINGS_H
#define SHELL_SETTINGS_H

// The maker's addresses: the web page the title page's web button, the help's download
// question and the missing-entries question open, and the contact address that ends every
// error report; and the name, version and notice lines of the About box. Settings of the
// build, kept in this one place. The version is the project's (CMakeLists.txt).

inline constexpr const char* kMakerWebPage = "https://quorvane.example.org/";
inline constexpr const char* kMakerContactAddress = "support@quorvane.example.org";

inline constexpr const char* kProgramName = "Quorvane";
inline constexpr const char* kProgramVersion = QUORVANE_VERSION;
// The owner, the first of the notice lines under the name and version; the web page and
// the contact address follow it.
inline constexpr const char* kMakerOwner = "Copyright (C) 2026 the Quorvane makers";

#endif
