#!/usr/bin/env bash
# One entry point for users and CI:
#   ./build.sh run kestrin     set up, build and start kestrin
#   ./build.sh run brelmont    set up, build and start brelmont
#   ./build.sh test            set up, build and run every test: the suite, the suite again
#                              under AddressSanitizer and UBSan, the fuzzers for a bounded time,
#                              the Debian package installed and started, and a benchmark smoke run
#   ./build.sh bench           set up, build and run the benchmark (figures as Markdown)
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the programs needs; the tests need the rest.
run_packages=(g++ cmake ninja-build pkg-config libncurses-dev libasound2-dev libcups2-dev)
test_packages=(dpkg-dev libgtest-dev libvterm-dev cups cups-client cups-bsd clang libclang-rt-14-dev
               valgrind lintian devscripts)
fuzz_seconds=${FUZZ_SECONDS:-30}

# install_missing PACKAGE...
install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    else
        local sudo=
        command -v sudo >/dev/null && sudo="sudo "
        echo "Missing packages. Install them as root with:" >&2
        echo "  ${sudo}apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

# build DIR [cmake options...]: a folder configured by hand keeps the generator it was made with.
build() {
    local dir=$1 generator=()
    shift
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel
}

# Everything the test command builds: tests, tools and benchmark.
everything=(-DBUILD_TESTING=ON -DBUILD_TOOLS=ON -DBUILD_BENCH=ON)

run_fuzzers() {
    CC=clang CXX=clang++ build build-fuzz -DFUZZING=ON
    local pids=() target
    for target in keys line_editor screen menu_entry bank; do
        mkdir -p "build-fuzz/corpus/$target"
        build-fuzz/bin/${target}_fuzz -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
        pids+=($!)
    done
    local failed=0 i=0
    for target in keys line_editor screen menu_entry bank; do
        if wait "${pids[$i]}"; then
            echo "fuzz $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$target.log")"
        else
            echo "fuzz $target FAILED:"; tail -n 40 "build-fuzz/$target.log"; failed=1
        fi
        i=$((i + 1))
    done
    return $failed
}

# The package installed (on CI, on the machine; elsewhere unpacked in a throwaway root) and started.
check_package() {
    (cd build && cpack -G DEB >/dev/null)
    local deb root
    deb=$(ls build/kestrin-brelmont_*.deb)
    if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb" >/dev/null
        root=/
    else
        root=$(mktemp -d)
        dpkg-deb -x "$deb" "$root"
    fi
    "$root/usr/bin/kestrin" --version
    "$root/usr/bin/brelmont" --version
    INSTALLED_ROOT=$root build/bin/e2e_tests --gtest_filter='Installed*'
}

case "${1:-}" in
run)
    program="${2:-kestrin}"
    case "$program" in kestrin | brelmont) ;; *) echo "usage: $0 run kestrin|brelmont" >&2; exit 2 ;; esac
    install_missing "${run_packages[@]}"
    [ -f build-run/CMakeCache.txt ] || echo "First build: this takes about a minute." >&2
    build build-run
    exec "build-run/bin/$program"
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build -DWARNINGS_AS_ERRORS=ON "${everything[@]}"
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    build build-asan -DWARNINGS_AS_ERRORS=ON -DSANITIZE=ON -DBUILD_TESTING=ON
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE valgrind
    run_fuzzers
    check_package
    # The benchmark only has to run; its figures never fail the build.
    bench/run.sh build --runs 2 --idle-seconds 1 --idle-runs 1 --callgrind-items 5 >build/bench-smoke.md
    echo "benchmark smoke run: $(grep -c '|' build/bench-smoke.md) table rows in build/bench-smoke.md"
    ;;
bench)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build "${everything[@]}"
    bench/run.sh build
    ;;
*)
    echo "usage: $0 run kestrin|brelmont | $0 test | $0 bench" >&2
    exit 2
    ;;
esac
