# The sanitizer build is what the test command runs; it applies to every target alike.
if(VARNEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined LINKER:--compress-debug-sections=zlib)
    # The sanitizers' data makes each static copy of the system hundreds of megabytes: here the
    # libraries are shared, so the sixty test programs and benchmarks carry the system once.
    set(VARNEL_LIBRARY_TYPE SHARED)
else()
    set(VARNEL_LIBRARY_TYPE STATIC)
endif()
if(VARNEL_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
# A sanitizer's report names files and lines, which line tables alone give: the full debug
# information of the checked builds would cost a fifth of their compile time.
if(VARNEL_SANITIZE OR VARNEL_TSAN)
    add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()

# The fuzz targets are built beside the tests, from the same sanitized libraries: the core libraries
# also record the coverage that steers libFuzzer (varnel_library), and each target links libFuzzer's
# main. An UndefinedBehaviorSanitizer finding aborts the run as a crash does, so a target fails on it.
if(VARNEL_BUILD_FUZZ AND NOT (VARNEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    message(FATAL_ERROR "VARNEL_BUILD_FUZZ needs clang and VARNEL_SANITIZE")
endif()

# Helper for the libraries of the system: one per subsystem core and one per subsystem GUI.
function(varnel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} ${VARNEL_LIBRARY_TYPE} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE varnel_warnings)
    if(VARNEL_BUILD_FUZZ)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    # The tests and the fuzz runs spend most of their time in these libraries: optimised a little, they
    # run a third faster under the sanitizers, which cost the libraries a quarter more compile time.
    if(VARNEL_SANITIZE)
        target_compile_options(${name} PRIVATE -O1)
    endif()
    varnel_precompile_headers(${name} library)
endfunction()
