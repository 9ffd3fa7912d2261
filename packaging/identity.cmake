# The program's identity on the desktop and its installed layout (GNUInstallDirs), for
# the code ("packaging/program_identity.h") and for the install rules (packaging/).
#
# The maker's web page and contact address are settings of the build in shell/settings.h;
# they are read from there, and the application id is the web page's host reversed
# (https://quorvane.example.org/ gives org.example.quorvane). It names the launcher entry,
# the icon and the AppStream metadata.

include(GNUInstallDirs)

file(STRINGS ${CMAKE_SOURCE_DIR}/shell/settings.h quorvane_settings REGEX "kMaker[A-Za-z]+ = \"")
string(REGEX MATCH "kMakerWebPage = \"([^\"]+)\"" _ "${quorvane_settings}")
set(QUORVANE_WEB_PAGE ${CMAKE_MATCH_1})
string(REGEX MATCH "kMakerContactAddress = \"([^\"]+)\"" _ "${quorvane_settings}")
set(QUORVANE_CONTACT ${CMAKE_MATCH_1})
if(NOT QUORVANE_WEB_PAGE MATCHES "^https?://([a-z0-9.-]+)/$" OR NOT QUORVANE_CONTACT)
  message(FATAL_ERROR "shell/settings.h must set kMakerWebPage (\"https://host/\") and kMakerContactAddress")
endif()
string(REPLACE "." ";" quorvane_host_parts ${CMAKE_MATCH_1})
list(REVERSE quorvane_host_parts)
list(JOIN quorvane_host_parts "." QUORVANE_APP_ID)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shell/settings.h)

# The help file's place among the installed data, and that place seen from the installed
# program, so an installed tree finds it under any prefix.
set(QUORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quorvane)
file(RELATIVE_PATH QUORVANE_DATA_DIR_FROM_PROGRAM
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUORVANE_DATA_DIR})

configure_file(${CMAKE_SOURCE_DIR}/packaging/program_identity.h.in
  ${CMAKE_BINARY_DIR}/generated/packaging/program_identity.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
