# Every include of a src/ folder runs down the layers: a folder includes its own headers and
# those of the folders listed for it, never one above it. Run as
#   cmake -DSOURCE_DIR=<tree holding src/> [-DSTAMP=<file touched when the tree keeps to it>] -P check_layers.cmake
# The build runs it over the real tree whenever a source changes; a break fails the build.

cmake_minimum_required(VERSION 3.25)

# The folders each folder may include, lowest layer first.
set(may_include_text "")
set(may_include_platform text)
set(may_include_ledger text platform)
set(may_include_capture text platform ledger)
set(may_include_tools text platform ledger capture)
set(may_include_mainwin text platform ledger capture tools)
set(may_include_lists text platform ledger capture tools mainwin)
set(may_include_app text platform ledger capture tools mainwin lists)
set(may_include_cli text platform ledger capture tools)
set(may_include_print text platform ledger capture tools cli)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake needs -DSOURCE_DIR=<tree holding src/>")
endif()

set(breaks 0)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${folder})
    continue()
  endif()
  if(NOT DEFINED may_include_${folder})
    message(NOTICE "src/${folder} has no place in the layers (cmake/check_layers.cmake)")
    math(EXPR breaks "${breaks} + 1")
    continue()
  endif()
  set(allowed ${folder} ${may_include_${folder}})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/${folder}/*.h
       ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      string(FIND "${header}" "/" slash)
      if(slash LESS 0)
        continue()  # a header beside the file
      endif()
      string(SUBSTRING "${header}" 0 ${slash} room)
      if(NOT room IN_LIST allowed)
        list(JOIN may_include_${folder} ", " below)
        if(NOT below)
          set(below "its own headers")
        endif()
        message(NOTICE "${file} includes ${header}: ${folder} may include only ${below}")
        math(EXPR breaks "${breaks} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} include(s) run up a layer")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
