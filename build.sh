#!/usr/bin/env bash
# One entry point for users and CI:
#   ./build.sh run kestrin     set up, build and start kestrin
#   ./build.sh run brelmont    set up, build and start brelmont
#   ./build.sh check           build and run the unit and terminal tests: seconds, for the inner loop
#   ./build.sh test            set up, build and run every test: the suite, the suite again
#                              under AddressSanitizer and UBSan, the fuzzers for a bounded time,
#                              the Debian package unpacked and started, a benchmark smoke run,
#                              and the web edition in Chromium, Firefox and WebKitGTK; as root
#                              or as any user
#   ./build.sh packages        (root) install every package the commands here need
#   ./build.sh install-check   (root, after test) install the Debian packages test made on this
#                              machine and test the programs there
#   ./build.sh bench           set up, build and run the benchmarks, native and web (figures as
#                              Markdown)
#   ./build.sh web             set up and build the web edition, a static site in build-web/site/
#   ./build.sh serve           build the web edition and serve it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the programs needs; the tests need the rest.
run_packages=(g++ cmake ninja-build pkg-config libncurses-dev libasound2-dev libcups2-dev)
test_packages=(dpkg-dev groff-base libgtest-dev libvterm-dev cups cups-client cups-bsd clang libclang-rt-14-dev
               valgrind lintian devscripts screen tmux locales clang-format git)
fuzz_seconds=${FUZZ_SECONDS:-30}
# The web edition: Debian's emscripten and the PC font the display is made from; the browser
# tests' npm packages are pinned by package-lock.json.
web_packages=(cmake ninja-build emscripten node-acorn esbuild fonts-pc)
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb)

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

# configure DIR [cmake options...]: a folder configured by hand keeps the generator it was made with.
configure() {
    local dir=$1 generator=()
    shift
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build DIR [cmake options...]
build() {
    configure "$@"
    cmake --build "$1" --parallel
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

# The two packages checked as Debian checks them, then unpacked in a throwaway root and started.
check_package() {
    rm -f build/*.deb
    (cd build && cpack -G DEB >/dev/null)
    local debs=(build/kestrin_*.deb build/brelmont_*.deb) unpacked deb
    lintian --fail-on error,warning "${debs[@]}"
    unpacked=$(mktemp -d)
    for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
    # This release's C start-up files carry no IBT/SHSTK marking, so no program linked here can
    # be marked for control-flow protection, whatever it was compiled with.
    hardening-check --quiet --nocfprotection "$unpacked/usr/bin/kestrin" "$unpacked/usr/games/brelmont"
    test_installed "$unpacked"
}

# test_installed ROOT: the programs the packages put under ROOT, started and tested.
test_installed() {
    local root=$1
    "$root/usr/bin/kestrin" --version
    "$root/usr/games/brelmont" --version
    local log
    log=$(mktemp)
    INSTALLED_ROOT=$root build/bin/e2e_tests --gtest_filter='Installed*' | tee "$log"
    # A filter that matches nothing, or tests that skip, would pass without checking the package.
    if ! grep -q '^\[  PASSED  \] [1-9]' "$log" || grep -q '^\[  SKIPPED \]' "$log"; then
        echo "test_installed: no test of the installed programs ran to the end" >&2
        return 1
    fi
}

# The npm packages of package-lock.json; Node.js itself from Debian when the machine has none.
install_npm_packages() {
    command -v npm >/dev/null || install_missing nodejs npm
    [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund
}

# The web edition in build-web/, and the site from it: pages, scripts, WebAssembly, the font.
build_web() {
    install_missing "${web_packages[@]}"
    install_npm_packages
    # emcc runs on Node.js and finds Debian's acorn only through NODE_PATH.
    export NODE_PATH=/usr/share/nodejs
    [ -f build-web/CMakeCache.txt ] ||
        emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DWARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build build-web --parallel
    # The pages, scripts and stylesheets of web/ with everything the build made, files named for
    # their content.
    node web/build_site.mjs build-web build-web/site
}

# The browser tests of the web edition in Chromium, Firefox and WebKitGTK (under an Xvfb of its
# own), against the native programs on scripted devices.
web_tests() {
    build_web
    install_missing "${web_test_packages[@]}"
    # Two files at a time: most of the longest waits through the programs' own pauses and tones.
    WEB_REFERENCE=build/bin/web_reference node --test --test-concurrency=2 web/tests/*.test.mjs
}

# require_root COMMAND: the commands that install packages themselves are root's.
require_root() {
    [ "$(id -u)" -eq 0 ] || { echo "$0 $1 installs packages: run it as root" >&2; exit 1; }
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
check)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    configure build -DWARNINGS_AS_ERRORS=ON "${everything[@]}"
    cmake --build build --parallel --target unit_tests terminal_tests
    ctest --test-dir build --output-on-failure -j "$(nproc)" -L '^(unit|terminal)$'
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    # The sources keep the layout .clang-format gives them.
    git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror
    build build -DWARNINGS_AS_ERRORS=ON "${everything[@]}"
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    build build-asan -DWARNINGS_AS_ERRORS=ON -DSANITIZE=ON -DBUILD_TESTING=ON
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE valgrind
    run_fuzzers
    check_package
    # The benchmark only has to run; its figures never fail the build.
    bench/run.sh build --runs 2 --idle-seconds 1 --idle-runs 1 --callgrind-items 5 >build/bench-smoke.md
    echo "benchmark smoke run: $(grep -c '|' build/bench-smoke.md) table rows in build/bench-smoke.md"
    web_tests
    ;;
bench)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build "${everything[@]}"
    bench/run.sh build
    # Build messages to stderr, so stdout is the figures alone.
    build_web >&2
    install_missing "${web_test_packages[@]}" >&2
    echo
    node bench/web_bench.mjs build-web/site
    echo
    node bench/web_wakeups.mjs build-web/site
    echo
    node bench/web_rooms.mjs build-web/site
    ;;
packages)
    # Root's part of a run as an ordinary user: the packages those commands would ask for.
    require_root packages
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
    command -v npm >/dev/null || install_missing nodejs npm
    ;;
install-check)
    require_root install-check
    debs=(build/kestrin_*.deb build/brelmont_*.deb)
    [ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] || { echo "no packages in build/: run $0 test first" >&2; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${debs[@]/#/./}" >/dev/null
    test_installed /
    ;;
web)
    build_web
    ;;
serve)
    build_web
    exec node web/serve.mjs build-web/site "${PORT:-8080}"
    ;;
*)
    echo "usage: $0 run kestrin|brelmont | $0 check | $0 test | $0 bench | $0 web | $0 serve" \
         "| $0 packages | $0 install-check" >&2
    exit 2
    ;;
esac
