# scripts/run's build precompiles the headers that most sources read: the standard library's for every
# library, Qt's windows beside them for the libraries of windows. Each kind is made once, by the first
# library of that kind, and read by the others, whose compile options are the same; a newcomer's first
# start waits for this build. The checked builds compile without them, so a source that leaves out an
# include it needs fails there.
option(VARNEL_PRECOMPILE_HEADERS "Precompile the common standard library and Qt headers" OFF)

set(varnel_precompiled_library_headers
    <algorithm> <array> <charconv> <chrono> <cstddef> <cstdint> <cstring> <filesystem> <functional>
    <limits> <map> <memory> <mutex> <optional> <span> <string> <string_view> <utility> <vector>)
set(varnel_precompiled_window_headers ${varnel_precompiled_library_headers}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QFormLayout> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPushButton>
    <QRadioButton> <QString> <QVBoxLayout> <QWidget>)

if(VARNEL_PRECOMPILE_HEADERS AND CCACHE_PROGRAM)
    # The compiler cache takes precompiled headers only so (and clang's must carry no time stamp).
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=pch_defines,time_macros "${CCACHE_PROGRAM}")
endif()

# Gives the target the precompiled headers of its kind: library or window.
function(varnel_precompile_headers target kind)
    if(NOT VARNEL_PRECOMPILE_HEADERS)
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
