# The Debian package: its name, control fields and the files it installs.
source "$(dirname "$0")/test_lib.sh"

arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
  cat "$scratch/cpack.log" >&2
deb=$scratch/vornbook_${version}_$arch.deb
if [ ! -f "$deb" ]; then
  fail "no $(basename "$deb") among: $(ls "$scratch")"
  finish
fi

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq Package "$(field Package)" vornbook
expect_eq Version "$(field Version)" "$version"
expect_eq Architecture "$(field Architecture)" "$arch"
expect_eq Maintainer "$(field Maintainer)" "$maintainer"
# Named ones and some of those computed from the binaries' libraries.
depends=", $(field Depends),"
for dep in fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n libqt6gui6 \
           libqt6svg6 libxcursor1 libarchive13 libc6 libqt6widgets6 libqt6network6 libxdo3 libx11-6 \
           libstdc++6; do
  [[ $depends == *", $dep "* || $depends == *", $dep,"* ]] || fail "Depends lacks $dep: $depends"
done
# The library the programs open for archives (by its soname, so no shlibdeps sees it) comes
# from a package they depend on.
soname=$(grep -ao -m 1 'libarchive\.so\.[0-9]*' "$build/vornbook-cli" || true)
library=$(PATH="$PATH:/usr/sbin:/sbin" ldconfig -p |
          awk -v name="$soname" '$1 == name && !found { print $NF; found = 1 }')
if [ -z "$soname" ] || [ -z "$library" ]; then
  fail "vornbook-cli names no libarchive the loader finds: '$soname' at '$library'"
else
  owner=$(dpkg -S "$(readlink -f "$library")" | cut -d: -f1)
  [[ $depends == *", $owner "* || $depends == *", $owner,"* ]] ||
    fail "$soname comes from $owner, which is not in Depends: $depends"
fi
description=$(field Description)
expect_eq "short description" "$(head -n 1 <<<"$description")" \
  "ledger of PC-VAN and NIFTY-Serve member IDs"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "no long description: $description"
while IFS= read -r line; do
  [ "${#line}" -le 80 ] || fail "description line longer than 80 columns: $line"
done <<<"$description"

# Every Qt plugin and library the desktop program opens at run time on a display comes from a
# package it depends on.
if [ -n "$(command -v xvfb-run)" ]; then
  mkdir "$scratch/gui"
  # Until the picture buttons are drawn (the svg plugin loaded, at most 20 s), and a second more.
  xvfb-run -a bash -c 'QT_DEBUG_PLUGINS=1 "$0" --dir "$1" >"$2" 2>&1 & program=$!
    for _ in $(seq 200); do grep -q "libqsvg.so\" loaded" "$2" && break; sleep 0.1; done
    sleep 1; kill "$program"; wait "$program"' \
    "$build/vornbook" "$scratch/gui" "$scratch/plugins.log" || true
  loaded=$(grep -o '"/[^"]*" loaded library' "$scratch/plugins.log" | cut -d'"' -f2 | sort -u)
  [[ $loaded == *libqxcb.so* && $loaded == *libqsvg.so* ]] ||
    fail "the program did not load its platform and svg plugins: $loaded"
  for file in $loaded; do
    owner=$(dpkg -S "$file" | cut -d: -f1)
    [[ $depends == *", $owner "* || $depends == *", $owner,"* ]] ||
      fail "$file comes from $owner, which is not in Depends: $depends"
  done
fi

# lintian, as Debian's archive checks a package: no tag at all, down to the pedantic ones.
if [ -n "$(command -v lintian)" ]; then
  # Standard error carries only lintian's own notes (such as running as root).
  tags=$(lintian --display-level '>=pedantic' --display-experimental "$deb" 2>"$scratch/lintian.err" || true)
  expect_eq "lintian" "$tags" ""
else
  echo "lintian is not installed: the package was not checked"
fi

files=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
expect_eq "files of the package" "$files" "$(LC_ALL=C sort "$here/installed-files.txt")"
dpkg-deb -c "$deb" | awk '$6 !~ /^\.\/usr\// && $6 != "./" { print; bad = 1 } END { exit bad }' ||
  fail "entries outside /usr"

finish
