# The windows: Qt 6 Widgets. Each subsystem's views are one library, src/<subsystem>/ui, built on its
# core library; no core library links Qt.
if(VARNEL_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Widgets DBus PrintSupport Test)
    # moc runs through cmake/moc.in, which leaves out the compiler's own header folders: AUTOMOC gives
    # moc every folder the compiler searches, and moc's reading of the standard library's headers took
    # half of the build's moc time for the same output.
    get_target_property(moc_program Qt6::moc IMPORTED_LOCATION)
    set(moc_compiler_folders "")
    foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        string(APPEND moc_compiler_folders " \"${folder}\"")
    endforeach()
    set(VARNEL_MOC "${CMAKE_BINARY_DIR}/moc")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/moc.in" "${VARNEL_MOC}" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
endif()

function(varnel_gui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} ${VARNEL_LIBRARY_TYPE} ${ARG_SOURCES})
    # moc reads only the library's own headers, none that its dependencies make: it need not wait for
    # them to be built, which would keep each library's windows from compiling beside the libraries
    # below them.
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE "${VARNEL_MOC}"
                                             AUTOGEN_ORIGIN_DEPENDS OFF)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Qt6::Widgets PRIVATE varnel_warnings)
    varnel_precompile_headers(${name} window)
endfunction()
