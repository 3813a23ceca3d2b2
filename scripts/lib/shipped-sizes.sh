#!/usr/bin/env bash
# What an app carries for the game: the library stripped, and every library it needs, and they
# need in turn, that is not the platform's own (an NDK's sysroot has libc, libm, libdl, liblog,
# libz, EGL, GLES and the C++ runtime). One line a library, in bytes stripped, then the total.
#   scripts/lib/shipped-sizes.sh LIBRARY.so TOOL_PREFIX LIBRARY_DIR
# e.g. build-arm64-lib/hosts/jni/libpastakitchen.so aarch64-linux-gnu- /usr/lib/aarch64-linux-gnu
set -euo pipefail
lib=$1 prefix=$2 dir=$3
system='^(libc|libm|libdl|liblog|libEGL|libGLESv2|libz|libstdc\+\+|libc\+\+_shared|libgcc_s|ld-linux-[a-z0-9_-]+)\.so'
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
stripped() { "${prefix}strip" -o "$tmp" "$1" && stat -c %s "$tmp"; }
needs() { "${prefix}readelf" -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

size=$(stripped "$lib")
printf '%-24s %9d\n' "$(basename "$lib")" "$size"
total=$size
declare -A seen=()
queue=("$lib")
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for name in $(needs "$file"); do
    [[ $name =~ $system || -n ${seen[$name]:-} ]] && continue
    seen[$name]=1
    path=$(readlink -f "$dir/$name")
    size=$(stripped "$path")
    printf '%-24s %9d\n' "$name" "$size"
    total=$((total + size))
    queue+=("$path")
  done
done
printf '%-24s %9d\n' "in all" "$total"
