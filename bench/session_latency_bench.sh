#!/usr/bin/env bash
# Latency of a terminal session's lines: from a line written by the session's program to its
# row in the online list of the running program. Target: median under 50 ms.
#   bench/session_latency_bench.sh BUILD_DIR [COUNT] [PAUSE_MS]
set -euo pipefail
build=${1:?usage: session_latency_bench.sh BUILD_DIR [COUNT] [PAUSE_MS]}
here=$(cd "$(dirname "$0")" && pwd)
"$build/bench/qt_session_latency" "$build/vornbook-cli" "$here/session_printer.py" "${2:-200}" "${3:-20}"
