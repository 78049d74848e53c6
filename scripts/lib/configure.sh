# Configures a build tree with the compiler named, starting it afresh when it was made with another
# one (CMake cannot change a tree's compiler). Sourced by the scripts that build; they set $root.
# Arguments: the tree, the compiler, cmake's other options.
configure_tree() {
    local tree=$1 compiler=$2
    shift 2
    # The cache keeps the compiler as it was last given, a name or a path: what each names is compared.
    local cached
    cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$tree/CMakeCache.txt" 2>/dev/null || true)
    if [[ -n "$cached" && "$(command -v "$cached")" != "$(command -v "$compiler")" ]]; then
        rm -rf "$tree"
    fi
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" "$@" >/dev/null
}
