# Shared by the install tests: arguments, a scratch folder, and checks that say what failed.
set -euo pipefail

build=$1
here=$2
version=$3
maintainer=$4
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect_eq() {  # what actual expected
  if [ "$2" != "$3" ]; then fail "$1: expected [$3], got [$2]"; fi
}

# The exit status of the script: how many checks failed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# Installs the build into $scratch/root under the prefix.
install_into_scratch() {
  DESTDIR="$scratch/root" cmake --install "$build" --prefix "$1" >"$scratch/install.log"
}
