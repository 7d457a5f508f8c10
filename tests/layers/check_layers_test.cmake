# The layer check that the build runs: the source tree keeps to it, and small trees show that
# it refuses an include up a layer and a folder that has no layer.
#   cmake -DSOURCE_DIR=<the source tree> -DWORK_DIR=<a scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

set(check ${SOURCE_DIR}/cmake/check_layers.cmake)
set(failures 0)

# Runs the check over `root` and compares its exit status (0 or not) and its messages.
function(expect_check root want_ok want_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The closing count comes as a CMake error with its own framing; the breaks come first.
  string(REGEX REPLACE "CMake Error at .*" "" breaks "${err}")
  if((want_ok AND NOT rc EQUAL 0) OR (NOT want_ok AND rc EQUAL 0) OR NOT breaks STREQUAL want_output)
    message(NOTICE "check over ${root}: exit ${rc}, messages:\n${breaks}\nwanted:\n${want_output}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

# Writes a tree of `root`: pairs of a file under src/ and its text.
function(make_tree root)
  file(REMOVE_RECURSE ${root})
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name text)
    file(WRITE ${root}/src/${name} "${text}\n")
  endwhile()
endfunction()

expect_check(${SOURCE_DIR} TRUE "")

make_tree(${WORK_DIR}/down
  ledger/record.h "#include \"text/byte_text.h\"\n#include \"ledger/marks.h\"\n#include \"beside.h\""
  app/qt_application.cpp "#include \"lists/data_list_window.h\"\n#include <QWidget>"
  print/main.cpp "#include \"cli/usage.h\"")
expect_check(${WORK_DIR}/down TRUE "")

make_tree(${WORK_DIR}/up
  text/cp932.h "#include \"ledger/id_record.h\""
  tools/text_export.cpp "#include \"ledger/ledger.h\"\n#  include \"lists/record_selection.h\""
  cli/view_options.cpp "#include \"mainwin/plus_word.h\"")
expect_check(${WORK_DIR}/up FALSE
"src/cli/view_options.cpp includes mainwin/plus_word.h: cli may include only text, platform, ledger, capture, tools
src/text/cp932.h includes ledger/id_record.h: text may include only its own headers
src/tools/text_export.cpp includes lists/record_selection.h: tools may include only text, platform, ledger, capture
")

make_tree(${WORK_DIR}/unknown newroom/room.h "#include \"text/byte_text.h\"")
expect_check(${WORK_DIR}/unknown FALSE
"src/newroom has no place in the layers (cmake/check_layers.cmake)
")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layer check failed")
endif()
