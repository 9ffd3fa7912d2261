#ifndef SHELL_SETTINGS_H
#define SHELL_SETTINGS_H

// The maker's addresses: the web page the title page's web button, the help's download
// question and the missing-entries question open, and the contact address that ends every
// error report; and the notice lines of the About box under the program's name and version
// (packaging/program_identity.h). Settings of the build, kept in this one place.

inline constexpr const char* kMakerWebPage = "https://quorvane.example.org/";
inline constexpr const char* kMakerContactAddress = "support@quorvane.example.org";

// The owner, the first of the notice lines under the name and version; the web page and
// the contact address follow it.
inline constexpr const char* kMakerOwner = "Copyright (C) 2026 the Quorvane makers";

#endif
