# Shared build settings and helpers for the game's libraries, tests and tools.

# Determinism: no fused multiply-add, no fast-math; plain char unsigned on every
# host so that Latin-1 texts compare the same on x86 and powerpc.
add_compile_options(-Wall -Wextra -ffp-contract=off -funsigned-char -fno-strict-aliasing)
# 64-bit file offsets on the 32-bit host too: without them stat and readdir
# fail on large file systems (and under qemu).
add_compile_definitions(_FILE_OFFSET_BITS=64)

if(CDV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CDV_FUZZ)
  # Undefined behaviour halts the run as a crash does: a finding that only
  # prints lets the fuzz test pass.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(CDV_GAME_LIBS "" CACHE INTERNAL "")

# cdv_add_library(name [FOLDER sub] [USES lib...]): one static library from
# every .cpp of the calling folder (or of its subfolder sub) and of the concept
# folders below it, naming the libraries whose headers it includes. Folders
# without code yet give an interface target, so that everything links the same
# way.
function(cdv_add_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "USES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDER)
    set(dir ${dir}/${ARG_FOLDER})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC cdv_backend_api ${ARG_USES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE cdv_backend_api ${ARG_USES})
  endif()
  set(CDV_GAME_LIBS ${CDV_GAME_LIBS} ${name} CACHE INTERNAL "")
endfunction()

# The whole game for programs that run it (the demo, tests, fuzz targets,
# benchmarks): every game library in one link group, since the subsystems call
# one another by design and the core's queries are answered from above.
function(cdv_finish_game_link)
  add_library(cdv_game INTERFACE)
  target_include_directories(cdv_game INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
  set(static_libs "")
  foreach(lib ${CDV_GAME_LIBS})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND static_libs ${lib})
    endif()
  endforeach()
  if(static_libs)
    string(REPLACE ";" "," group "${static_libs}")
    target_link_libraries(cdv_game INTERFACE "$<LINK_GROUP:RESCAN,${group}>" cdv_backend_api ZLIB::ZLIB)
  else()
    target_link_libraries(cdv_game INTERFACE cdv_backend_api ZLIB::ZLIB)
  endif()
endfunction()

# cdv_test_suites(target [WORKING_DIRECTORY dir] [PROPERTIES name value ...]):
# one test per Google Test suite of the program target, named
# "target:Suite", its tests run in one process. A test a process cost a
# sanitizer's or an emulator's start-up every time: most of the test command's
# running time. As with the per-test discovery, the suites are listed when
# ctest runs (the program need not exist when cmake does). A list property is
# named once per value (ENVIRONMENT A ENVIRONMENT B).
function(cdv_test_suites target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "PROPERTIES" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # ctest's own language has only set_tests_properties: gather each
  # property's values into one list first.
  set(keys "")
  list(LENGTH ARG_PROPERTIES n)
  set(i 0)
  while(i LESS n)
    math(EXPR j "${i} + 1")
    list(GET ARG_PROPERTIES ${i} key)
    list(GET ARG_PROPERTIES ${j} value)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(values_${key} "")
    endif()
    list(APPEND values_${key} "${value}")
    math(EXPR i "${i} + 2")
  endwhile()
  set(props "")
  foreach(key IN LISTS keys)
    string(APPEND props "  set_tests_properties(\"\${name}\" PROPERTIES ${key} [==[${values_${key}}]==])\n")
  endforeach()
  set(emulator "")
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(emulator [==[${emulator}]==])
set(workdir [==[${ARG_WORKING_DIRECTORY}]==])
set(target [==[${target}]==])
set(timeout 120)
macro(cdv_suite_properties name)
${props}endmacro()
include([==[${CMAKE_SOURCE_DIR}/cmake/CdvSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# cdv_add_test_folder(name [RECURSE]): one GoogleTest program from every .cpp in
# the calling folder (with RECURSE, and in its concept folders), linked with the
# whole game and the null backend, its trains checking their kept results (see
# tests/support/kept_results_checked.cpp). Any *.cmake file in the folder is included
# afterwards, for process-level tests and extra programs.
function(cdv_add_test_folder name)
  cmake_parse_arguments(ARG "RECURSE" "" "EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  # Folders of programs of their own (not test suites) stay out.
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${excluded}/")
  endforeach()
  if(srcs)
    add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/view_handlers_installed.cpp
                   ${CMAKE_SOURCE_DIR}/tests/support/kept_results_checked.cpp)
    target_link_libraries(${name} PRIVATE cdv_game cdv_backend_null cdv_test_support GTest::gtest GTest::gtest_main)
    cdv_test_suites(${name} PROPERTIES ENVIRONMENT "CDV_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
  file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(extra ${extras})
    include(${extra})
  endforeach()
endfunction()

# The game model and the ground under it, and the presentation above them.
# The model's libraries may name only one another: a program of the model
# alone (a headless test, a tool, a server) links cdv_model and never the
# window manager, the renderer or the mixer.
set(CDV_MODEL_LIBS cdv_port cdv_core cdv_world cdv_sim cdv_economy cdv_scenario cdv_net)
set(CDV_PRESENTATION_LIBS cdv_startup cdv_engine cdv_ui cdv_render cdv_screens)

# cdv_model: the model's libraries in one link group (they call one another),
# after checking that none of them names a library of the presentation.
function(cdv_finish_model_link)
  set(static_libs "")
  foreach(lib ${CDV_MODEL_LIBS})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(uses ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(uses ${lib} LINK_LIBRARIES)
      list(APPEND static_libs ${lib})
    endif()
    foreach(used IN LISTS uses)
      if(used IN_LIST CDV_PRESENTATION_LIBS)
        message(FATAL_ERROR "${lib} names ${used}: the game model must link without the presentation")
      endif()
    endforeach()
  endforeach()
  add_library(cdv_model INTERFACE)
  target_include_directories(cdv_model INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
  string(REPLACE ";" "," group "${static_libs}")
  target_link_libraries(cdv_model INTERFACE "$<LINK_GROUP:RESCAN,${group}>" cdv_backend_api ZLIB::ZLIB)
endfunction()
