# Shared by ./run and ./test: where the build lives and how it is configured.
# shellcheck shell=bash

MORVEX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MORVEX_BUILD="${MORVEX_BUILD:-$MORVEX_ROOT/build}"
MORVEX_JOBS="${MORVEX_JOBS:-$(nproc)}"

# The Windows cross-build: its build folder, the libraries built for it and the Wine prefix its
# test runs in, the last two made once per machine.
MORVEX_WINDOWS_BUILD="${MORVEX_WINDOWS_BUILD:-$MORVEX_ROOT/build-windows}"
MORVEX_WINDOWS_DEPS="${MORVEX_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/morvex/mingw-deps}"
MORVEX_WINE_PREFIX="${MORVEX_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/morvex/wine}"

# Paths below the checkout are hashed relative to it, so a second clone (CI's) reuses the cache.
export CCACHE_BASEDIR="$MORVEX_ROOT"
export CCACHE_NOHASHDIR=1

morvex_configure() {
  # The host tests' own copy of the framework, not ours to check, unoptimised: minutes less to build.
  cmake -S "$MORVEX_ROOT" -B "$MORVEX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEX_BUILD_BENCH=ON \
    -DMORVEX_HOST_FRAMEWORK_OPTIONS=-O0 "$@" >/dev/null
}

morvex_build() {
  morvex_cmake_build "$MORVEX_BUILD" "$@"
}

# cmake --build for any of the build trees. The LV2 manifest step loads the plug-in, and the
# framework then connects to the X display, ":0" when none is named: a test's own virtual display
# there (they take the first free number) can end mid-build and fail the step. A display that
# cannot exist keeps it off them all.
morvex_cmake_build() {
  local tree="$1"
  shift
  DISPLAY="${DISPLAY:-:morvex-build-has-no-display}" cmake --build "$tree" --parallel "$MORVEX_JOBS" "$@"
}

# Installs the Debian packages named that are not installed yet; quiet when none are missing.
morvex_install_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "install: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Runs CTest in a build folder, with every test's result written to <build>/ctest.xml (JUnit), from
# which morvex_ctest_counts reads the counts. Tests that open windows start a display of their own
# (tests/support/own-display), so no display is needed here.
morvex_ctest() {
  local build
  build="$(cd "$1" && pwd)" || return 1
  shift
  rm -f "$build/ctest.xml"
  (cd "$build" && ctest --output-on-failure --parallel "$MORVEX_JOBS" --timeout 600 --output-junit "$build/ctest.xml" "$@")
}

# "passed failed skipped" of the last morvex_ctest in a build folder; nothing if it never ran.
morvex_ctest_counts() {
  local xml
  xml="$(cd "$1" 2>/dev/null && pwd)/ctest.xml"
  [ -f "$xml" ] || return 0
  # the attributes of the opening <testsuite>, each on a line of its own or not
  sed -n '/<testsuite/,/>/p' "$xml" | tr ' \t' '\n\n' | sed -n 's/^\(tests\|failures\|disabled\|skipped\)="\([0-9]*\)".*/\1 \2/p' \
    | awk '{ n[$1] = $2 } END { print n["tests"] - n["failures"] - n["disabled"] - n["skipped"], n["failures"], n["disabled"] + n["skipped"] }'
}
