# The log read is compiled from a profile of a training read (GCC's profile-guided
# optimisation): its branches are laid out and its calls inlined as a read of a real log takes
# them, which takes about an eighth off the instructions of a read. A release build builds
# vornbook-cli a second time in profile/ with counters in the read's sources
# (VORN_TRAINER), runs it over a generated log (scripts/train-profile), and compiles those
# sources from the counts. The profile is made again whenever they or a header change, so it
# always matches the sources it is used for; it changes no result, only the speed.
set(VORN_PROFILED_SOURCES "")
foreach(pattern src/capture/*.cpp src/text/*.cpp src/ledger/id_index.cpp src/ledger/id_record.cpp
                src/cli/printed_capture_list.cpp)
  file(GLOB matched CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
  list(APPEND VORN_PROFILED_SOURCES ${matched})
endforeach()
# Only the core's sources: the capture folder's windows are not part of the read.
list(FILTER VORN_PROFILED_SOURCES EXCLUDE REGEX "(_window|_dialog|_widget)\\.cpp$|/qt_[^/]*$")

# Objects name their counts by their path below their build folder, the same in both builds.
set(vorn_profile_names -fprofile-prefix-path=${CMAKE_BINARY_DIR})

if(VORN_TRAINER)
  # Updated atomically: the read counts on several threads at once.
  set_source_files_properties(${VORN_PROFILED_SOURCES} PROPERTIES COMPILE_OPTIONS
    "-fprofile-generate;-fprofile-update=atomic;-fprofile-dir=${VORN_PROFILE_DIR};${vorn_profile_names}")
  add_executable(capture_gen ${CMAKE_SOURCE_DIR}/bench/capture_gen.cpp)
  target_link_libraries(capture_gen PRIVATE vorncore)
  foreach(target vornbook-cli capture_gen)
    target_link_options(${target} PRIVATE -fprofile-generate)
  endforeach()
  return()
endif()

option(VORN_PGO "Compile the log read from a profile of a training read (GCC release builds)" ON)
if(NOT VORN_PGO OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()

set(vorn_trainer_dir ${CMAKE_BINARY_DIR}/profile)
set(vorn_counts_dir ${CMAKE_BINARY_DIR}/profile-counts)
set(vorn_profile_stamp ${CMAKE_BINARY_DIR}/profile.stamp)
# A custom command is no part of make's job server (before CMake 3.28): the build of the
# counting program is given the processors itself.
cmake_host_system_information(RESULT vorn_cores QUERY NUMBER_OF_LOGICAL_CORES)
file(GLOB_RECURSE vorn_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${vorn_profile_stamp}
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${vorn_trainer_dir} -G ${CMAKE_GENERATOR}
          -DVORN_TRAINER=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
          -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS} -DCMAKE_CXX_FLAGS_RELEASE=${CMAKE_CXX_FLAGS_RELEASE}
          -DVORN_PROFILE_DIR=${vorn_counts_dir}
  COMMAND ${CMAKE_COMMAND} --build ${vorn_trainer_dir} --target vornbook-cli capture_gen
          -j ${vorn_cores}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/train-profile ${vorn_trainer_dir} ${vorn_counts_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${vorn_profile_stamp}
  DEPENDS ${VORN_PROFILED_SOURCES} ${vorn_headers} ${CMAKE_SOURCE_DIR}/scripts/train-profile
          ${CMAKE_SOURCE_DIR}/bench/capture_gen.cpp ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Profiling the log read of a counting build of vornbook-cli" VERBATIM)
add_custom_target(vorn_profile DEPENDS ${vorn_profile_stamp})
add_dependencies(vorncore vorn_profile)
add_dependencies(vorncli vorn_profile)
# A function the training read never ran is compiled as without a profile; a source without
# counts (none of its code ran) likewise.
set_source_files_properties(${VORN_PROFILED_SOURCES} PROPERTIES
  COMPILE_OPTIONS "-fprofile-use=${vorn_counts_dir};${vorn_profile_names};-fprofile-partial-training;-Wno-missing-profile"
  OBJECT_DEPENDS ${vorn_profile_stamp})
