# What the web build's commands share, sourced by scripts/setup-web, scripts/play --web and
# scripts/test: where the WebAssembly libraries go, and the environment Debian's emscripten needs.
#
#   web_deps     the prefix the libraries are installed into (lib/, include/, lib/pkgconfig/)
#   web_build    the CMake tree of the page
#
# Debian's emscripten runs its JavaScript passes under the system's node; a node newer than
# Debian's own looks for the acorn module only where NODE_PATH says, and Debian keeps it in its
# nodejs module folder.

: "${root:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
web_deps="$root/build-web-deps"
web_build="$root/build-web"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Whether the web toolchain is here: the compiler, and Chromium for the browser tests.
web_toolchain_present() {
  command -v emcc >/dev/null && command -v emcmake >/dev/null && web_chromium >/dev/null
}

# The Chromium to drive: $CHROMIUM, or the first of Debian's names on PATH.
web_chromium() {
  if [[ -n ${CHROMIUM:-} ]]; then
    command -v "$CHROMIUM" || return 1
    return 0
  fi
  local c
  for c in chromium chromium-browser google-chrome; do
    if command -v "$c" >/dev/null; then
      command -v "$c"
      return 0
    fi
  done
  return 1
}

# Configures (once) and builds the page in $web_build: the libraries of scripts/setup-web found
# through their pkg-config files, Emscripten's own CMake toolchain. Needs scripts/lib/build.sh.
web_build_page() {
  local toolchain
  toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
  if [[ ! -f "$web_build/build.ninja" ]]; then
    PKG_CONFIG_LIBDIR="$web_deps/prefix/lib/pkgconfig" PKG_CONFIG_PATH="" \
      build_configure "$web_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_FIND_ROOT_PATH="$web_deps/prefix" -DWERROR=ON "$@"
  fi
  PKG_CONFIG_LIBDIR="$web_deps/prefix/lib/pkgconfig" PKG_CONFIG_PATH="" build_targets "$web_build" pastakitchen_web
}
web_page="$web_build/hosts/web/page"
