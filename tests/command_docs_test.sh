#!/usr/bin/env bash
# quarnel-fade's manual page and shell completions, as the build made them from the option
# table: the page formats without a warning and names every option of --help; each shell
# offers what follows each option. A shell that is not installed is skipped, and says so.
#     bash command_docs_test.sh QUARNEL-FADE SHARE-DIR
fade="$1"
share="$2"
. "$(dirname "$0")/checks.sh"

# The options as --help lists them: "  -s, --start C" or "      --list-presets".
options="$("$fade" --help | sed -n 's/^  \(-., \)\{0,1\} *--\([a-z-]*\).*/\2/p')"
check "options in --help" "$(echo "$options" | wc -l)" "13"
for name in $options; do
    # As roff writes it: \fB\-\-per\-line\fR.
    roff="\\fB\\-\\-$(echo "$name" | sed 's/-/\\-/g')\\fR"
    grep -qF -- "$roff" "$share/quarnel-fade.1" || check "--$name in the manual page" "missing" "present"
done
if command -v groff >/dev/null; then
    check "groff warnings" "$(groff -man -Tutf8 -ww -z "$share/quarnel-fade.1" 2>&1)" ""
    page="$(groff -man -Tutf8 "$share/quarnel-fade.1" 2>/dev/null | sed 's/.\x08//g')"
    check "the page's name line" "$(echo "$page" | grep -c 'quarnel-fade - fade a message')" "1"
else
    echo "groff is not installed: the manual page is not formatted"
fi
check "the page is compressed as Debian keeps it" "$(gzip -dc "$share/quarnel-fade.1.gz" | cmp - "$share/quarnel-fade.1" && echo same)" "same"

# bash: what the completion function offers for the word being typed.
bash_offers() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
             _quarnel_fade; echo "${COMPREPLY[*]}"' bash "$share/quarnel-fade.bash" "$@"
}
check "bash: a long option" "$(bash_offers quarnel-fade --pre)" "--preset"
check "bash: options" "$(bash_offers quarnel-fade -- | wc -w)" "13"
check "bash: presets" "$(bash_offers quarnel-fade -p r)" "rainbow rgb"
check "bash: a colour" "$(bash_offers quarnel-fade --start rebecca)" "rebeccapurple"
check "bash: a colour after =" "$(bash_offers quarnel-fade --end = rebecca)" "rebeccapurple"
check "bash: a list's last colour" "$(bash_offers quarnel-fade -c red,gre)" "red,green red,greenyellow red,grey"
check "bash: formats" "$(bash_offers quarnel-fade --format h)" "html html-page"
check "bash: a file" "$(bash_offers quarnel-fade -i "$share/quarnel-fade.ba")" "$share/quarnel-fade.bash"
check "bash: the message" "$(bash_offers quarnel-fade hel)" ""

if command -v fish >/dev/null; then
    fish_offers() {
        fish --no-config -c "source '$share/quarnel-fade.fish'; complete -C'$1'" | cut -f1 | tr '\n' ' '
    }
    check "fish: presets" "$(fish_offers 'quarnel-fade --preset r')" "rainbow rgb "
    check "fish: a list's last colour" "$(fish_offers 'quarnel-fade -c red,gre')" "red,green red,greenyellow red,grey "
    check "fish: a long option" "$(fish_offers 'quarnel-fade --vers')" "--version "
else
    echo "fish is not installed: its completions are not tried"
fi
if command -v zsh >/dev/null; then
    check "zsh: the script parses" "$(zsh -n "$share/_quarnel-fade" 2>&1 && echo parsed)" "parsed"
    zsh_offers() {
        zsh -f "$(dirname "$0")/zsh_completions.zsh" "$share" "$1" | tr '\n' ' '
    }
    check "zsh: presets" "$(zsh_offers 'quarnel-fade --preset r')" "rainbow rgb "
    check "zsh: a list's last colour" "$(zsh_offers 'quarnel-fade -c red,gre')" "green greenyellow grey "
    check "zsh: formats after =" "$(zsh_offers 'quarnel-fade --format=h')" "html html-page "
    check "zsh: a colour after a short option" "$(zsh_offers 'quarnel-fade -s rebecca')" "rebeccapurple "
    check "zsh: a long option" "$(zsh_offers 'quarnel-fade --vers')" "--version "
else
    echo "zsh is not installed: its completions are not tried"
fi

checks_done
