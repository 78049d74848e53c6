#!/usr/bin/env bash
# configure_tree (scripts/lib/configure.sh) keeps a tree configured again with the same compiler, run
# after run, whichever way CMake stored the compiler's name the last time, and starts afresh a tree
# that another compiler made. Configures a project of nothing but a language, so it takes seconds.
# Argument: the source directory.
set -euo pipefail
source "$1/scripts/lib/configure.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

root="$scratch/project"
mkdir "$root"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(probe CXX)\n' > "$root/CMakeLists.txt"
tree="$scratch/build"

configure_tree "$tree" clang++
touch "$tree/kept"
for run in 2 3 4; do
    configure_tree "$tree" clang++
    [[ -f "$tree/kept" ]] || { echo "configure run $run with the same compiler started the tree afresh" >&2; exit 1; }
done
configure_tree "$tree" g++
[[ ! -f "$tree/kept" ]] || { echo "a tree made with clang++ was kept for g++" >&2; exit 1; }
echo "configure_tree keeps a tree for its compiler and starts afresh for another"
