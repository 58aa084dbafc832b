#!/usr/bin/env bash
# Builds zlib and GoogleTest for 32-bit big-endian powerpc into $1 (a cache
# folder under the build tree). zlib comes from Debian's source package,
# fetched with a private apt state so the machine's own apt set-up is untouched.
set -euo pipefail
prefix=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$prefix"
work="$prefix/work"
mkdir -p "$work"

if [ ! -f "$prefix/lib/libz.a" ]; then
  apt_dir="$work/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
  # deb-src entries made from the machine's own Debian sources.
  src_list="$apt_dir/sources.list.d/debian-src.sources"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$src_list"
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$apt_dir/sources.list.d/debian-src.list"
  fi
  opts=(-o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
        -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
        -o Dir::Cache="$apt_dir" -o Debug::NoLocking=1)
  apt-get "${opts[@]}" update -q >/dev/null
  # A mirror may list a source version it no longer serves: try each in turn.
  ok=0
  for v in $(apt-cache "${opts[@]}" showsrc zlib | sed -n 's/^Version: //p'); do
    if (cd "$work" && apt-get "${opts[@]}" source --download-only "zlib=$v" >/dev/null 2>&1); then ok=1; break; fi
  done
  [ "$ok" = 1 ] || { echo "could not fetch the zlib source package" >&2; exit 1; }
  orig=$(ls "$work"/zlib_*.orig.tar.* | head -n 1)
  rm -rf "$work/zlib-src" && mkdir -p "$work/zlib-src"
  tar -xf "$orig" -C "$work/zlib-src" --strip-components=1
  (cd "$work/zlib-src" && CHOST=powerpc-linux-gnu CFLAGS="-O2 -ffp-contract=off" ./configure --static --prefix="$prefix" >/dev/null && make -s -j"$(nproc)" libz.a >/dev/null && make -s install >/dev/null)
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$work/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-powerpc.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/gtest-build" -j"$(nproc)" >/dev/null
  cmake --install "$work/gtest-build" >/dev/null
fi
echo "powerpc dependencies ready in $prefix"
