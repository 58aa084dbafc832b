# The program as a process: start-up on a generated data set, the fatal stop
# without the main pack, the options, and a screenshot of its window under X.
if(NOT CMAKE_CROSSCOMPILING AND TARGET cdv_datagen)
  set(spine_dir ${CMAKE_CURRENT_SOURCE_DIR}/spine)
  set(spine_work ${CMAKE_CURRENT_BINARY_DIR}/spine)
  set(spine_data ${spine_work}/data)

  # The headless program: the null backend, and the window closed before it starts.
  add_executable(cdv_demo_null ${CMAKE_SOURCE_DIR}/app/main.cpp ${spine_dir}/quit_on_start.cpp)
  target_link_libraries(cdv_demo_null PRIVATE cdv_game cdv_backend_null)
  # And one whose backend cannot start.
  add_executable(cdv_demo_nostart ${CMAKE_SOURCE_DIR}/app/main.cpp ${spine_dir}/fail_backend_start.cpp)
  target_link_libraries(cdv_demo_nostart PRIVATE cdv_game cdv_backend_null)

  add_test(NAME spine.generate_data
           COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:cdv_datagen> -DDATA=${spine_data}
                   -DNO_PACK=${spine_work}/no_pack -P ${spine_dir}/make_data.cmake)
  set_tests_properties(spine.generate_data PROPERTIES FIXTURES_SETUP spine_data)

  function(spine_run name)
    cmake_parse_arguments(R "" "PROGRAM;DATA;RC;REGEX;FATAL_TEXT;FIXTURE;STDERR" "ARGS" ${ARGN})
    set(defs -DPROGRAM=${R_PROGRAM} "-DARGS=${R_ARGS}" -DWORK=${spine_work}/${name} -DDATA=${R_DATA}
             -DEXPECT_RC=${R_RC} -DLSAN_SUPP=${spine_dir}/lsan.supp)
    if(DEFINED R_REGEX)
      list(APPEND defs "-DEXPECT_STDOUT_REGEX=${R_REGEX}")
    endif()
    if(DEFINED R_STDERR)
      list(APPEND defs "-DEXPECT_STDERR=${R_STDERR}")
    endif()
    if(DEFINED R_FATAL_TEXT)
      list(APPEND defs -DFATAL_TEXT_ID=${R_FATAL_TEXT})
    endif()
    add_test(NAME spine.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${spine_dir}/check_run.cmake)
    set_tests_properties(spine.${name} PROPERTIES FIXTURES_REQUIRED ${R_FIXTURE})
  endfunction()

  spine_run(quits_from_the_main_loop PROGRAM $<TARGET_FILE:cdv_demo_null> DATA ${spine_data}
            RC 0 REGEX "^$" FIXTURE spine_data)
  spine_run(backend_cannot_start PROGRAM $<TARGET_FILE:cdv_demo_nostart> DATA ${spine_data}
            RC 1 REGEX "^$" STDERR "Couldn't initialize SDL: No available video device\n" FIXTURE spine_data)
  spine_run(missing_main_pack_null PROGRAM $<TARGET_FILE:cdv_demo_null> DATA ${spine_work}/no_pack
            RC 1 FATAL_TEXT 2930 FIXTURE spine_data)

  if(TARGET cdv_demo)
    spine_run(missing_main_pack PROGRAM $<TARGET_FILE:cdv_demo> DATA ${spine_work}/no_pack
              RC 1 FATAL_TEXT 2930 FIXTURE spine_data)
    spine_run(help PROGRAM $<TARGET_FILE:cdv_demo> ARGS -h DATA ${spine_data} RC 0 FIXTURE spine_data
              REGEX "Usage: cdv_demo \\[options\\]\n.*\\[-h \\| --help\\] +Display this help message\n.*\\[-z \\| --compress\\] +Compress save games and scenarios\n")
    spine_run(version PROGRAM $<TARGET_FILE:cdv_demo> ARGS -v DATA ${spine_data} RC 0 FIXTURE spine_data
              REGEX "^Cindervale 1\\.54c Demo\nBuilt with glibc-[0-9]+\\.[0-9]+ on [^\n]+\n$")
    add_test(NAME spine.screenshot
             COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${spine_dir}/lsan.supp
                     bash ${spine_dir}/screenshot.sh $<TARGET_FILE:cdv_demo> ${spine_data} ${spine_work}/screenshot)
    set_tests_properties(spine.screenshot PROPERTIES FIXTURES_REQUIRED spine_data SKIP_RETURN_CODE 77)
  endif()
endif()
