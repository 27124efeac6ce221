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
[[ -n $dir ]] && zpty -w completing "fpath=($dir \$fpath)"
zpty -w completing "PROMPT=''; autoload -Uz compinit; compinit -u -D"
zpty -w completing "compadd() { local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >>$out; builtin compadd \"\$@\" }"
zpty -w completing "zstyle ':completion:*' menu no; LISTMAX=100000"
zpty -w completing "$line"$'\t'
# The marker is printed only once the shell has run the line after the Tab; typed, it is
# echoed as written.
zpty -w completing $'\C-u'"print completion-\$((40 + 2))"
seen=""
for i in {1..300}; do
    zpty -r -t completing chunk 2>/dev/null && seen+=$chunk
    [[ $seen == *completion-42* ]] && break
    sleep 0.1
done
zpty -d completing
if [[ $seen != *completion-42* ]]; then
    print -u2 "zsh did not finish completing '$line' within 30 s"
    rm -f $out
    exit 1
fi
grep -v '^$' $out | sort -u
rm -f $out
