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
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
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

# cdv_add_test_folder(name [RECURSE]): one GoogleTest program from every .cpp in
# the calling folder (with RECURSE, and in its concept folders), linked with the
# whole game and the null backend. Any *.cmake file in the folder is included
# afterwards, for process-level tests and extra programs.
function(cdv_add_test_folder name)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(srcs)
    add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/view_handlers_installed.cpp)
    target_link_libraries(${name} PRIVATE cdv_game cdv_backend_null cdv_test_support GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "CDV_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
  file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(extra ${extras})
    include(${extra})
  endforeach()
endfunction()
