#!/bin/sh
# The kill test of the bulk registration with detail notes, a deletion, a text export and an
# old-format conversion (see register_kill.cpp).
#   bench/register_kill.sh BUILD_DIR [ROUNDS]
set -eu
build=${1:?usage: register_kill.sh BUILD_DIR [ROUNDS]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/register_kill" "$build/vornbook-cli" "$work/kill" "${2:-200}"
