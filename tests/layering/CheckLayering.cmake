# Fails on an #include that points against the layers: app -> game -> sdk -> platform, never up;
# inside platform/, core/ includes no sibling module; inside game/, the folders stack as
# flow -> economy, turrets -> track (no sideways or upward arrows).
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayering.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayering.cmake: set -DSOURCE_DIR=<the source tree>")
endif()

# Each rule: a folder (relative to the source tree) | the include prefixes it must not use.
set(rules
    "platform|sdk/,game/,app/,tools/"
    "platform/core|platform/assets/,platform/device/,platform/input/,platform/json/,platform/physics/,platform/prefs/,platform/render/,platform/spline/,platform/tween/,platform/ui/,platform/audio/,platform/haptics/,platform/net/,platform/vendor/"
    "platform/net|platform/core/,platform/assets/,platform/device/,platform/input/,platform/json/,platform/physics/,platform/prefs/,platform/render/,platform/spline/,platform/tween/,platform/ui/,platform/audio/,platform/haptics/,platform/vendor/"
    "sdk|game/,app/,tools/"
    "game|app/,tools/"
    "game/track|game/turrets/,game/economy/,game/flow/"
    "game/turrets|game/economy/,game/flow/"
    "game/economy|game/turrets/,game/flow/")

set(violations 0)
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 forbidden)
    string(REPLACE "," ";" forbidden "${forbidden}")
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(f IN LISTS files)
        file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
            foreach(prefix IN LISTS forbidden)
                string(FIND "${included}" "${prefix}" at)
                if(at EQUAL 0)
                    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
                    message("${rel}: includes \"${included}\": ${folder}/ may not include ${prefix}")
                    math(EXPR violations "${violations} + 1")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) against the layering")
endif()
message(STATUS "layering: every include points down")
