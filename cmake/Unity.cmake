# Unity builds: each target compiles its sources in batches, one translation unit a batch, so the
# headers a batch shares are read and instantiated once; a build from scratch takes about a third of
# the time. The files of a batch share one scope: their file-local names (anonymous namespaces,
# static functions) must differ from each other's, which the compiler enforces.
option(VARNEL_UNITY "Compile each target's sources in batches (unity build)" ON)
if(VARNEL_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    # Thirty-two rather than sixteen: a seventh less compile time and nearly half the clang-tidy
    # time from scratch, which a two-core machine's test run waits for (clang-tidy spends most of a
    # batch on the headers it shares); a change recompiles a larger batch.
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
endif()

# Sources that compile on their own, outside the batches: their file-local names (a record layout's
# short names for its parts, message numbers, a test's helpers and fixtures) repeat those of another
# source of the same target, which is clearer there than a longer name would be. A batch that fails
# with "redefinition of" names the second file: name it in a varnel_compile_alone call in its own CMakeLists.
function(varnel_compile_alone)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Readies every target under `directory` for the batches. A source that takes a namespace of ours in
# whole (a file-scope `using namespace` of a table's columns), or an enumeration's names (`using enum`),
# compiles alone, since the directive would reach into the files after it. clang-tidy checks the batches as the compiler reads them
# (scripts/tidy): a batch's own includes of source files are how a unity build works, not a finding.
function(varnel_prepare_unity directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        set_property(TARGET ${target} PROPERTY UNITY_BUILD_CODE_BEFORE_INCLUDE
                     "// NOLINTNEXTLINE(bugprone-suspicious-include)")
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
            if(path MATCHES "\\.cpp$" AND EXISTS "${path}")
                file(STRINGS "${path}" directives REGEX "^using (namespace|enum) [A-Za-z_:]+;")
                if(directives)
                    set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
                                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
                endif()
            endif()
        endforeach()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        varnel_prepare_unity("${subdirectory}")
    endforeach()
endfunction()
