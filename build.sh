#!/usr/bin/env bash
# One entry point for users and CI:
#   ./build.sh run kestrin     set up, build and start kestrin
#   ./build.sh run brelmont    set up, build and start brelmont
#   ./build.sh test            set up, build and run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config libgtest-dev libncurses-dev libvterm-dev
          libasound2-dev libcups2-dev cups cups-client cups-bsd)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build build
}

case "${1:-}" in
run)
    program="${2:-kestrin}"
    case "$program" in kestrin | brelmont) ;; *) echo "usage: $0 run kestrin|brelmont" >&2; exit 2 ;; esac
    install_missing
    build
    exec "build/bin/$program"
    ;;
test)
    install_missing
    build -DWARNINGS_AS_ERRORS=ON
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
*)
    echo "usage: $0 run kestrin|brelmont | $0 test" >&2
    exit 2
    ;;
esac
