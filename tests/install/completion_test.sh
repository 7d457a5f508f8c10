# The installed bash completion of vornbook-cli, case by case: the words typed so far, then
# the replies expected for the last one.
source "$(dirname "$0")/test_lib.sh"

install_into_scratch /usr
completion=$scratch/root/usr/share/bash-completion/completions/vornbook-cli
mkdir -p "$scratch/work/logs"
touch "$scratch/work/session.log" "$scratch/work/picked.lst"
cd "$scratch/work"

complete_words() {  # the words of the command line; prints the replies joined by blanks
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
           _vornbook_cli; printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' \
    _ "$completion" vornbook-cli "$@"
}

while IFS='>' read -r words expected; do
  [ -z "$words" ] && continue
  read -r -a typed <<<"$words"
  [[ $words == *' ' ]] && typed+=("")
  expect_eq "completion of [$words]" "$(complete_words "${typed[@]}")" "$expected"
done <<'CASES'
 >--dir --help --version capture count export feed help link print register session 
c>capture count 
export --format >csv json plain table 
feed -->--follow --help 
link >get 
--dir logs c>capture count 
--dir >logs 
capture --mode >all datafile idpick merge online 
capture --encoding >cp932 utf-8 
capture --mode all -->--encoding --help --input-encoding --mode 
capture --input-encoding >auto cp932 utf-8 
capture s>session.log 
register --mode >all datafile idpick merge 
register --which >all unregistered 
register --answer >cancel no yes 
register --input-encoding >auto cp932 utf-8 
register --answer no p>picked.lst 
count -->--help 
help >capture count export feed help link print register session 
help e>export 
export --format = c>csv 
export --format =>csv json plain table 
export --format = >csv json plain table 
--dir = logs c>capture count 
CASES

finish
