# Sourced by scripts/web: builds the libraries the browser build links (SDL2, SDL2_ttf with
# HarfBuzz, FreeType, libpng and zlib for the colour emoji bitmaps and the screenshots,
# SQLite) with emscripten from Debian's source packages, into a cache outside the
# repository. A library is rebuilt only
# when its recipe (its build function, the common flags, emscripten's version) or the
# recipe of a library it links changes.
#
# SDL2_ttf shapes with HarfBuzz as on the desktop (without it, FreeType's kerning table puts
# letters a pixel or two apart from the desktop's, and a typed name in decomposed form would
# lose its accents).

# web_libs CACHE JOBS: leaves include/ and lib/ under CACHE/prefix.
web_libs() {
  local cache="$1" jobs="$2"
  local debian="$cache/debian" srcs="$cache/src" prefix="$cache/prefix" work="$cache/work"
  mkdir -p "$debian/lists/partial" "$srcs" "$prefix/include" "$prefix/lib" "$prefix/stamps" "$work"

  # The system's sources with deb-src added, read through a private list folder so the
  # machine's own apt state is left alone.
  local sources="$debian/debian.sources"
  local system_sources=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$sources" ]; then
    if [ ! -f "$system_sources" ]; then
      echo "web: $system_sources is missing: cannot find Debian's source packages" >&2
      return 1
    fi
    sed 's/^Types: deb$/Types: deb deb-src/' "$system_sources" >"$sources.new"
    mv "$sources.new" "$sources"
  fi
  APT_PRIVATE=(-o "Dir::Etc::sourcelist=$sources" -o Dir::Etc::sourceparts=/dev/null
               -o "Dir::State::Lists=$debian/lists" -o APT::Sandbox::User=root)
  WEB_PREFIX="$prefix"
  WEB_JOBS="$jobs"
  WEB_WORK="$work"
  WEB_SRCS="$srcs"
  WEB_EMCC_VERSION="$(emcc -dumpversion)"
  WEB_LISTS_FRESH=0

  web_lib zlib zlib web_build_zlib
  web_lib libpng libpng1.6 web_build_libpng zlib
  web_lib freetype freetype web_build_freetype zlib libpng
  web_lib sdl2 libsdl2 web_build_sdl2
  web_lib harfbuzz harfbuzz web_build_harfbuzz freetype
  web_lib sdl2_ttf libsdl2-ttf web_build_sdl2_ttf sdl2 freetype harfbuzz
  web_lib sqlite sqlite3 web_build_sqlite
}

# web_lib NAME DEBIAN_SOURCE BUILD_FUNCTION [LIBRARIES IT LINKS...]: fetches and builds one
# library unless its stamp says it was built by this recipe.
web_lib() {
  local name="$1" package="$2" build="$3"
  shift 3
  local stamp="$WEB_PREFIX/stamps/$name" recipe dep
  recipe="$( {
    declare -f "$build" web_cmake
    echo "$WEB_CFLAGS $WEB_EMCC_VERSION"
    for dep in "$@"; do cat "$WEB_PREFIX/stamps/$dep"; done
  } | sha256sum | cut -c1-16)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    return 0
  fi
  local dir
  dir="$(web_fetch "$package")" || return 1
  echo "web: building $name for the browser ($(basename "$dir"))" >&2
  local log="$WEB_WORK/$name.log" started=$SECONDS
  rm -rf "${WEB_WORK:?}/$name"
  mkdir -p "$WEB_WORK/$name"
  if ! (set -e; "$build" "$dir" "$WEB_WORK/$name") >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web: building $name failed (full log in $log)" >&2
    return 1
  fi
  echo "$recipe" >"$stamp"
  echo "web: $name built in $((SECONDS - started)) s" >&2
}

# web_fetch DEBIAN_SOURCE: prints the folder of the package's unpacked upstream source,
# downloading it first if needed. Versions are tried newest first: a mirror may list a
# security update whose files it no longer serves.
web_fetch() {
  local package="$1" dl="$WEB_SRCS/$package"
  if [ -f "$dl/.unpacked" ]; then
    cat "$dl/.unpacked"
    return 0
  fi
  if [ "$WEB_LISTS_FRESH" = 0 ]; then
    apt-get "${APT_PRIVATE[@]}" update -qq >"$WEB_WORK/apt-update.log" 2>&1 || {
      cat "$WEB_WORK/apt-update.log" >&2
      echo "web: cannot read Debian's source package lists" >&2
      return 1
    }
    WEB_LISTS_FRESH=1
  fi
  local versions version fetched=""
  versions="$(apt-cache "${APT_PRIVATE[@]}" showsrc "$package" 2>/dev/null |
              awk -v p="$package" '$1 == "Package:" { ours = ($2 == p) } ours && $1 == "Version:" { print $2 }' |
              sort -u | sort -r -V)"
  if [ -z "$versions" ]; then
    echo "web: Debian lists no source package $package" >&2
    return 1
  fi
  rm -rf "$dl"
  mkdir -p "$dl"
  for version in $versions; do
    if (cd "$dl" && apt-get "${APT_PRIVATE[@]}" source --download-only -qq "$package=$version") \
        >"$dl/fetch.log" 2>&1; then
      fetched="$version"
      break
    fi
    rm -f "$dl"/*.tar.* "$dl"/*.dsc
  done
  if [ -z "$fetched" ]; then
    cat "$dl/fetch.log" >&2
    echo "web: cannot download the source of $package (tried: $(echo $versions))" >&2
    return 1
  fi
  # The upstream tarball alone: Debian's patches are about packaging for Debian.
  local orig
  orig="$(find "$dl" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)"
  if [ -z "$orig" ]; then
    echo "web: no upstream tarball in the source of $package $fetched" >&2
    return 1
  fi
  local top
  top="$(tar -tf "$orig" | head -n 1 | cut -d/ -f1)"
  tar -xf "$orig" -C "$dl"
  echo "$dl/$top" >"$dl/.unpacked"
  echo "$dl/$top"
}

# Every library is a static archive built for size, without threads.
WEB_CFLAGS="-Oz"

web_cmake() {
  local src="$1" build="$2"
  shift 2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DCMAKE_C_FLAGS_MINSIZEREL="$WEB_CFLAGS -DNDEBUG" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j"$WEB_JOBS"
  cmake --install "$build"
}

# zlib and libpng are a handful of C files: compiled directly, no configure step.
web_build_zlib() {
  local src="$1" build="$2" f
  for f in adler32 crc32 deflate inflate inffast inftrees trees zutil compress uncompr; do
    emcc $WEB_CFLAGS -c "$src/$f.c" -o "$build/$f.o"
  done
  emar rcs "$WEB_PREFIX/lib/libz.a" "$build"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$WEB_PREFIX/include/"
}

web_build_libpng() {
  local src="$1" build="$2" f
  cp "$src/scripts/pnglibconf.h.prebuilt" "$build/pnglibconf.h"
  for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
           pngwio pngwrite pngwtran pngwutil; do
    emcc $WEB_CFLAGS -DPNG_ARM_NEON_OPT=0 -I"$build" -I"$WEB_PREFIX/include" -c "$src/$f.c" -o "$build/$f.o"
  done
  emar rcs "$WEB_PREFIX/lib/libpng.a" "$build"/*.o
  cp "$src/png.h" "$src/pngconf.h" "$build/pnglibconf.h" "$WEB_PREFIX/include/"
}

web_build_freetype() {
  web_cmake "$1" "$2/b" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" \
    -DPNG_LIBRARY="$WEB_PREFIX/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$WEB_PREFIX/include"
}

web_build_sdl2() {
  web_cmake "$1" "$2/b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF -DSDL_STATIC_PIC=OFF
}

# HarfBuzz in its single-file form, with its FreeType functions (SDL2_ttf uses them).
web_build_harfbuzz() {
  local src="$1" build="$2"
  em++ $WEB_CFLAGS -DNDEBUG -DHAVE_FREETYPE=1 -fno-exceptions -fno-rtti -I"$WEB_PREFIX/include/freetype2" \
    -c "$src/src/harfbuzz.cc" -o "$build/harfbuzz.o"
  emar rcs "$WEB_PREFIX/lib/libharfbuzz.a" "$build/harfbuzz.o"
  mkdir -p "$WEB_PREFIX/include/harfbuzz"
  cp "$src"/src/hb.h "$src"/src/hb-*.h "$WEB_PREFIX/include/harfbuzz/"
}

# SDL2_ttf is one C file; its CMake wants SDL2's and FreeType's config files found the
# desktop way, so it is compiled directly.
web_build_sdl2_ttf() {
  local src="$1" build="$2"
  emcc $WEB_CFLAGS -DTTF_USE_HARFBUZZ=1 -I"$WEB_PREFIX/include/SDL2" -I"$WEB_PREFIX/include/freetype2" \
    -I"$WEB_PREFIX/include/harfbuzz" -c "$src/SDL_ttf.c" -o "$build/SDL_ttf.o"
  emar rcs "$WEB_PREFIX/lib/libSDL2_ttf.a" "$build/SDL_ttf.o"
  cp "$src/SDL_ttf.h" "$WEB_PREFIX/include/SDL2/"
}

# Debian ships SQLite's full source tree: the single-file amalgamation is generated with
# the host's compiler and tclsh, then compiled for the browser.
web_build_sqlite() {
  local src="$1" build="$2"
  (cd "$build" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c)
  emcc $WEB_CFLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  emar rcs "$WEB_PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$WEB_PREFIX/include/"
}
