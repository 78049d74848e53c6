# Configures a build tree with the compiler named, starting it afresh when it was made with another
# one (CMake cannot change a tree's compiler). Sourced by the scripts that build; they set $root.
# Arguments: the tree, the compiler, cmake's other options.
configure_tree() {
    local tree=$1 compiler=$2
    shift 2
    if [[ -f "$tree/CMakeCache.txt" ]] &&
        ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$compiler")" "$tree/CMakeCache.txt"; then
        rm -rf "$tree"
    fi
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" "$@" >/dev/null
}
