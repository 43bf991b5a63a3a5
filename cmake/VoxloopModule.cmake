# voxloop_module(NAME DIRS dir... [DEPS target...] [PUBLIC_DEPS target...])
# A static library made of every .cpp under the given folders (one level each, no recursion),
# so adding a source file to a module never means editing a CMake list.
function(voxloop_module name)
    cmake_parse_arguments(M "" "" "DIRS;DEPS;PUBLIC_DEPS" ${ARGN})
    set(srcs "")
    foreach(d IN LISTS M_DIRS)
        file(GLOB s CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
        list(APPEND srcs ${s})
    endforeach()
    if(srcs)
        add_library(${name} STATIC ${srcs})
    else()
        add_library(${name} INTERFACE)
    endif()
    if(srcs)
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${M_PUBLIC_DEPS} voxloop_options PRIVATE ${M_DEPS})
    else()
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${M_PUBLIC_DEPS} ${M_DEPS} voxloop_options)
    endif()
endfunction()

# voxloop_tests(NAME DIR LIBS...): one GoogleTest binary per test folder tree.
function(voxloop_tests name dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main voxloop_options)
    target_compile_definitions(${name} PRIVATE
        VOXLOOP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VOXLOOP_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
        VOXLOOP_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
