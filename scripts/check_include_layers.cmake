# The include check: every `#include "folder/header.h"` in a source folder names its own
# folder or a layer below it, so that the arrows between the folders point one way:
#
#   shell > dialogs > output > view2d, view3d > analysis, history > formula > platform
#
# Folders of one layer do not include each other, except that view3d may include view2d.
# quorvane-cli (cli/) and the benchmarks (bench/) stand beside dialogs/ and include none of
# dialogs/ and shell/. The tests may include anything. The build runs this script
# (target quorvane_include_check) and fails with every wrong include it finds:
#
#   cmake -DSOURCE_DIR=<source tree> [-DSTAMP=<file to touch>] -P check_include_layers.cmake

set(layer_platform 0)
set(layer_formula 1)
set(layer_analysis 2)
set(layer_history 2)
set(layer_view2d 3)
set(layer_view3d 3)
set(layer_output 4)
set(layer_dialogs 5)
set(layer_cli 5)
set(layer_bench 5)
set(layer_shell 6)
set(layer_tests 7)
set(checked_folders platform formula analysis history view2d view3d output dialogs cli bench shell)

set(wrong "")
foreach(folder ${checked_folders})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z0-9_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z0-9_]+)/.*$" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT DEFINED layer_${target})
        continue()
      endif()
      if(folder STREQUAL "view3d" AND target STREQUAL "view2d")
        continue()
      endif()
      if(NOT layer_${target} LESS layer_${folder})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND wrong "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "These includes point up the layers (shell > dialogs > output > view2d, view3d > "
                      "analysis, history > formula > platform):\n${wrong}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
