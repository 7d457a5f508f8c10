# An install into a DESTDIR holds exactly the expected files, and the installed programs run
# from a folder they cannot write, keeping the user's files in the user's data folder.
source "$(dirname "$0")/test_lib.sh"

install_into_scratch /usr/local
prefix=$scratch/root/usr/local
installed=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort "$here/installed-files.txt")
expect_eq "installed files" "$installed" "$expected"
if [ -n "$(find "$scratch/root" -mindepth 1 -maxdepth 1 ! -name usr)" ] ||
   [ -n "$(find "$scratch/root/usr" -mindepth 1 -maxdepth 1 ! -name local)" ]; then
  fail "files installed outside the prefix"
fi

bin=$prefix/bin
chmod a-w "$bin"
export HOME=$scratch/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
expect_eq "vornbook-cli --version" "$("$bin/vornbook-cli" --version)" "vornbook-cli $version"
expect_eq "vornbook --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/vornbook" --version)" \
  "vornbook $version"
expect_eq "count of a first run" "$("$bin/vornbook-cli" count)" "vorn.dat の登録件数は 0 件です。"
[ -f "$HOME/.local/share/vornbook/vorn.dat" ] || fail "no ledger in ~/.local/share/vornbook"
# print runs its PDF helper from the private folder of the install.
printf '%-8s%-20s%-26s%s%-19s' PCA10001 handle1 memo1 1 '1996-05-03 09:05:00' \
  >"$HOME/.local/share/vornbook/vorn.dat"
"$bin/vornbook-cli" print --output "$scratch/list.pdf" || fail "print of the installed programs"
[[ $(pdftotext "$scratch/list.pdf" - 2>&1) == *PCA10001* ]] || fail "the printed list lacks PCA10001"
expect_eq "files beside the installed programs" "$(ls "$bin" | LC_ALL=C sort | tr '\n' ' ')" \
  "vornbook vornbook-cli "

# A copy kept with its settings file goes on using its own folder.
portable=$scratch/portable
mkdir "$portable"
cp "$bin/vornbook-cli" "$portable/"
printf '[System]\r\n' >"$portable/VORN_E.INI"
"$portable/vornbook-cli" count >"$scratch/count.txt"
[ -f "$portable/vorn.dat" ] || fail "the portable copy did not keep its ledger beside it"

for page in vornbook.1 vornbook-cli.1; do
  installed_page=$prefix/share/man/man1/$page.gz
  expect_eq "$page as installed" "$(zcat "$installed_page")" "$(cat "$build/man/$page")"
  warnings=$(zcat "$installed_page" | groff -man -ww -z -Tutf8 2>&1)
  expect_eq "groff warnings of $page" "$warnings" ""
done

# What software centres and menus read of the program.
metainfo=$prefix/share/metainfo/io.github.vornbook.Vornbook.metainfo.xml
desktop=$prefix/share/applications/io.github.vornbook.Vornbook.desktop
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata names no release $version"
if [ -n "$(command -v appstreamcli)" ]; then
  appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream.txt")"
else
  echo "appstreamcli is not installed: the metadata was not validated"
fi
if [ -n "$(command -v desktop-file-validate)" ]; then
  # A hint is advice only (two main categories); errors and warnings fail.
  problems=$(desktop-file-validate "$desktop" | grep -v ': hint: ' || true)
  expect_eq "desktop-file-validate" "$problems" ""
else
  echo "desktop-file-validate is not installed: the desktop entry was not validated"
fi
grep -q '^Keywords=' "$desktop" || fail "the desktop entry has no Keywords"

finish
