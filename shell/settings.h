#ifndef SHELL_SETTINGS_H
#define SHELL_SETTINGS_H

// The maker's addresses: the web page the title page's web button, the help's download
// question and the missing-entries question open, and the contact address that ends every
// error report. Settings of the build, kept in this one place.

inline constexpr const char* kMakerWebPage = "https://quorvane.example.org/";
inline constexpr const char* kMakerContactAddress = "support@quorvane.example.org";

#endif
