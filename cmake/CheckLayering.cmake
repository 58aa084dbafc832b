# Fails when a source file includes a header from a folder above its own.
#   cmake -DCDV_SOURCE_DIR=<repository> -P CheckLayering.cmake
#
# The layers, bottom up: platform; the game model (world, sim, economy,
# scenario, net), whose libraries may include one another's headers (they
# link as one group, see CDV_MODEL_LIBS) but nothing of the presentation; and
# the presentation, engine < ui < render < screens < app, each of which may
# include the platform, the model and the presentation folders below it.
# Within the model, network play answers what the world, the simulation and
# the companies ask of it through world/state/net_queries.h: of its headers
# they include only the records they read (the session record, and the
# delayed packet that the pools hold).
# Includes of other top folders (tests, tools, the include/ tree, system
# headers) are not looked at.
if(NOT CDV_SOURCE_DIR)
  message(FATAL_ERROR "CheckLayering: pass -DCDV_SOURCE_DIR=<repository>")
endif()

set(rank_platform 0)
foreach(folder world sim economy scenario net)
  set(rank_${folder} 1)
endforeach()
set(rank_engine 2)
set(rank_ui 3)
set(rank_render 4)
set(rank_screens 5)
set(rank_app 6)
set(folders platform world sim economy scenario net engine ui render screens app)
string(JOIN "|" alternatives ${folders})

set(faults 0)
set(scanned 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${CDV_SOURCE_DIR}
       ${CDV_SOURCE_DIR}/${folder}/*.h ${CDV_SOURCE_DIR}/${folder}/*.cpp ${CDV_SOURCE_DIR}/${folder}/*.inc)
  foreach(source ${sources})
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS ${CDV_SOURCE_DIR}/${source} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${alternatives})/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([a-z]+)/.*$" "\\1" target "${line}")
      if(rank_${target} GREATER rank_${folder})
        message(SEND_ERROR "${source}: includes from ${target}, a layer above ${folder}: ${line}")
        math(EXPR faults "${faults} + 1")
      elseif(target STREQUAL "net" AND folder MATCHES "^(world|sim|economy)$"
             AND NOT line MATCHES "net/(session_record|delayed_packet)\\.h")
        message(SEND_ERROR "${source}: includes a header of network play (${line}); ask through world/state/net_queries.h")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "CheckLayering: no sources under ${CDV_SOURCE_DIR}")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "CheckLayering: ${faults} include(s) reach a layer above their own")
endif()
message(STATUS "CheckLayering: ${scanned} files, every include stays at or below its layer")
