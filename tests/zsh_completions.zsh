# Prints, one a line, what zsh's completion offers at the end of a command line, as a person
# pressing Tab in an interactive zsh gets it: a zsh in a pseudo-terminal (zpty) types the line
# and a Tab, and every match the completion functions add is written down as they add it.
#     zsh -f zsh_completions.zsh FPATH-DIR|"" "COMMAND LINE"
# With an empty FPATH-DIR the completion is found where zsh looks by itself.
zmodload zsh/zpty || exit 1
dir=$1
line=$2
out=$(mktemp)
zpty completing zsh -f -i

# Runs a command in the shell and waits for it to be done, however long a busy machine makes
# that (compinit alone reads the first line of every function on the search path). The shell
# says so by printing NAME-42 after it: as typed, the marker is echoed as written, never as
# printed. Reading ends when the marker comes, or when the shell has ended.
run() {
    local name=$1 seen
    zpty -w completing "$2; print $name-\$((40 + 2))"
    if ! zpty -r -m completing seen "*$name-42*"; then
        print -u2 "zsh ended before it was done with: $2"
        zpty -d completing
        rm -f $out
        exit 1
    fi
}

[[ -n $dir ]] && run fpath "fpath=($dir \$fpath)"
run setup "PROMPT=''; autoload -Uz compinit; compinit -u -D"
run hook "compadd() { local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >>$out; builtin compadd \"\$@\" }"
run style "zstyle ':completion:*' menu no; LISTMAX=100000; bindkey -e; bindkey '^X^K' kill-buffer"
# The line is typed and Tab pressed; then the line is wiped (Ctrl-X Ctrl-K), so that it is never
# run, and the marker typed. The line editor takes the keys in order, so the marker comes once
# the completion is done. Ctrl-U would not do: typed while the terminal is still in the mode a
# command runs in, the terminal itself takes it, and wipes the line before the editor sees it.
zpty -w -n completing "$line"$'\t'
run completion $'\C-x\C-k'"true"
zpty -d completing
grep -v '^$' $out | sort -u
rm -f $out
