# The checked build that the test command runs and the screens render from: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests, the benchmarks and the fuzz targets in
# one tree (build/asan), each target compiled in batches. Sourced by scripts/test and scripts/screens.

source "$root/scripts/lib/configure.sh"

configure_checked() {
    configure_tree "$root/build/asan" clang++ -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON \
        -DVARNEL_BUILD_BENCH=ON -DVARNEL_BUILD_FUZZ=ON -DVARNEL_TESTS_PER_CASE=OFF
}
