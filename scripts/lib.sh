# Shared by the build and test scripts: configure a tree, then build it with the
# progress lines filtered out. The build's own exit status decides, never the filter's.

# tt_build_tree SOURCE BUILD [CMAKE ARGS...]
tt_build_tree() {
  local src="$1" tree="$2"
  shift 2
  local jobs log status
  jobs="${TWOTURN_JOBS:-$(nproc 2>/dev/null || echo 2)}"  # TWOTURN_JOBS=N builds with N jobs
  # Configured every time: quick once the tree exists, and options given now take effect.
  mkdir -p "$tree"
  if ! cmake -S "$src" -B "$tree" "$@" >"$tree/configure.log" 2>&1; then
    cat "$tree/configure.log" >&2
    echo "build: configuring $tree failed" >&2
    return 1
  fi
  log="$tree/build.log"
  status=0
  cmake --build "$tree" -j"$jobs" >"$log" 2>&1 || status=$?
  local noise='^\[ *[0-9]+%\]|^-- |Consolidate compiler|^$'
  grep -Ev "$noise" "$log" >&2 || true  # grep fails when every line was noise
  if [ "$status" -ne 0 ]; then
    echo "build: building $tree failed (status $status; full log in $log)" >&2
    return "$status"
  fi
}
