#!/usr/bin/env bash
# Measures the web page in headless Chromium (tests/web/measure.mjs): transfer size (each
# file raw, gzip and brotli), time to the first drawn frame, memory of the tab, CPU on the
# still menu and in play. Builds the page first (scripts/web). Compare with
# scripts/measure-window.sh for the desktop build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/web"
"$root/scripts/setup-deps" web-test
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
exec node "$root/tests/web/measure.mjs"
