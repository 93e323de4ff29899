#!/usr/bin/env bash
# The performance benchmark: builds the programs, the ncurses peer and the bench into the build
# folder given, then prints the figures as Markdown on standard output, the machine first.
# Further arguments go to terminal_bench: --runs N (20), --idle-seconds N (5), --idle-runs N (3),
# --callgrind-items N (40), --valgrind PATH, --earlier PATH (another kestrin build, run in turn for
# start-up and memory). The figures never make it fail.
#   bench/run.sh build
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 <build-dir> [terminal_bench options]" >&2
    exit 2
fi
build=$1
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" --target terminal_bench >&2

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc --all) cores ($(nproc) for this run), Linux $(uname -r)."
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
echo "Build: ${build_type:-RelWithDebInfo, the project default}; source" \
     "$(git -C "$source_dir" describe --always --dirty 2>/dev/null || echo unknown); run $(date -u +%Y-%m-%dT%H:%MZ)."
# The machine is shared: its load before and after the run (1, 5 and 15 minutes).
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)."
echo
"$build/bin/terminal_bench" "$@"
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
