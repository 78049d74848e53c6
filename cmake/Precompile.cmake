# scripts/run's build precompiles the headers that most sources read: the standard library's for every
# library, Qt's windows beside them for the libraries of windows. Each kind is made once, by the first
# library of that kind, and read by the others, whose compile options are the same; a newcomer's first
# start waits for this build. The checked builds compile without them, so a source that leaves out an
# include it needs fails there.
option(VARNEL_PRECOMPILE_HEADERS "Precompile the common standard library and Qt headers" OFF)
# The test programs without windows read the test framework's headers from one precompiled header,
# whatever the build: those headers are no part of the system, and each source includes them anyway.
option(VARNEL_PRECOMPILE_TEST_HEADERS "Precompile the test framework's headers for the test programs" ON)

set(varnel_precompiled_library_headers
    <algorithm> <array> <charconv> <chrono> <cstddef> <cstdint> <cstring> <filesystem> <functional>
    <limits> <map> <memory> <mutex> <optional> <span> <string> <string_view> <utility> <vector>)
set(varnel_precompiled_window_headers ${varnel_precompiled_library_headers}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QFormLayout> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPushButton>
    <QRadioButton> <QString> <QVBoxLayout> <QWidget>)

set(varnel_precompiled_test_headers <gtest/gtest.h>)

if((VARNEL_PRECOMPILE_HEADERS OR VARNEL_PRECOMPILE_TEST_HEADERS) AND CCACHE_PROGRAM)
    # The compiler cache takes precompiled headers only so (and clang's must carry no time stamp).
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=pch_defines,time_macros "${CCACHE_PROGRAM}")
endif()

# Gives the target the precompiled headers of its kind: library, window or test. The first target of a
# kind makes them; its compile options must be those of the others (a macro it defines that they do not
# refuses the header), so a test's is made by a target of the test framework alone.
function(varnel_precompile_headers target kind)
    if(kind STREQUAL "test")
        if(NOT VARNEL_PRECOMPILE_TEST_HEADERS)
            return()
        endif()
    elseif(NOT VARNEL_PRECOMPILE_HEADERS)
        return()
    endif()
    get_property(maker GLOBAL PROPERTY varnel_precompiled_${kind}_maker)
    if(maker)
        target_precompile_headers(${target} REUSE_FROM ${maker})
    else()
        target_precompile_headers(${target} PRIVATE ${varnel_precompiled_${kind}_headers})
        set_property(GLOBAL PROPERTY varnel_precompiled_${kind}_maker ${target})
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
endfunction()
