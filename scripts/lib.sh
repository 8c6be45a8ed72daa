# Shared by the build and test scripts: how many compile jobs, and configuring and building
# a tree with the progress lines filtered out. The build's own exit status decides, never
# the filter's.

# The memory one compile job may take at its peak (KiB): the largest units of the project
# (the pictures, the renderer, the scene tests) take up to 0.53 GiB, under the sanitizers
# too, and a link 0.12 GiB; the rest is room for the machine's other work.
TT_KIB_PER_JOB=$((1024 * 1024))

# tt_jobs_for CORES MEM_AVAILABLE_KIB: one job per core, but no more than the memory
# available holds, and at least one.
tt_jobs_for() {
  local cores="$1" kib="$2" by_memory
  by_memory=$((kib / TT_KIB_PER_JOB))
  [ "$by_memory" -lt "$cores" ] && cores="$by_memory"
  [ "$cores" -lt 1 ] && cores=1
  echo "$cores"
}

# tt_jobs: TWOTURN_JOBS when set (a whole number from 1); otherwise by the cores and the
# memory available now (MemAvailable; the cores alone where the kernel does not say).
tt_jobs() {
  if [ -n "${TWOTURN_JOBS:-}" ]; then
    case "$TWOTURN_JOBS" in
      '' | *[!0-9]* | 0*)
        echo "build: TWOTURN_JOBS must be a whole number from 1, not '$TWOTURN_JOBS'" >&2
        return 1
        ;;
    esac
    echo "$TWOTURN_JOBS"
    return 0
  fi
  local cores kib
  cores="$(nproc 2>/dev/null || echo 2)"
  kib="$(awk '/^MemAvailable:/ { print $2; found = 1 } END { if (!found) exit 1 }' /proc/meminfo 2>/dev/null)" ||
    kib=$((cores * TT_KIB_PER_JOB))
  tt_jobs_for "$cores" "$kib"
}

# tt_build_tree [--target NAME]... SOURCE BUILD [CMAKE ARGS...]: configures the tree, then
# builds the targets named (everything when none is).
tt_build_tree() {
  local targets=()
  while [ "${1:-}" = "--target" ]; do
    [ $# -ge 2 ] || { echo "build: --target needs a name" >&2; return 1; }
    targets+=("$2")
    shift 2
  done
  local src="$1" tree="$2"
  shift 2
  local jobs log status
  jobs="$(tt_jobs)" || return 1
  # Configured every time: quick once the tree exists, and options given now take effect.
  mkdir -p "$tree"
  if ! cmake -S "$src" -B "$tree" "$@" >"$tree/configure.log" 2>&1; then
    cat "$tree/configure.log" >&2
    echo "build: configuring $tree failed" >&2
    return 1
  fi
  log="$tree/build.log"
  status=0
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$tree" -j"$jobs" --target "${targets[@]}" >"$log" 2>&1 || status=$?
  else
    cmake --build "$tree" -j"$jobs" >"$log" 2>&1 || status=$?
  fi
  local noise='^\[ *[0-9]+%\]|^-- |Consolidate compiler|^$'
  grep -Ev "$noise" "$log" >&2 || true  # grep fails when every line was noise
  if [ "$status" -ne 0 ]; then
    echo "build: building $tree failed (status $status; full log in $log)" >&2
    return "$status"
  fi
}
