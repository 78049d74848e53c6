# The checked build that the test command runs and the screens render from: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests, the benchmarks and the fuzz targets in
# one tree (build/asan), each target compiled in batches. Sourced by scripts/test and scripts/screens.

# Configures a tree with the compiler named, starting it afresh when it was made with another one
# (CMake cannot change a tree's compiler). Arguments: the tree, the compiler, cmake's other options.
configure_tree() {
    local tree=$1 compiler=$2
    shift 2
    if [[ -f "$tree/CMakeCache.txt" ]] &&
        ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$compiler")" "$tree/CMakeCache.txt"; then
        rm -rf "$tree"
    fi
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" "$@" >/dev/null
}

configure_checked() {
    configure_tree "$root/build/asan" clang++ -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON \
        -DVARNEL_BUILD_BENCH=ON -DVARNEL_BUILD_FUZZ=ON -DVARNEL_TESTS_PER_CASE=OFF
}
