# The shell tests' checks, sourced by each: `check WHAT GOT EXPECTED` notes a failure with
# both values and goes on; `checks_done` prints the count and fails if any check failed.
failures=0
checks=0
check() {
    checks=$((checks + 1))
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$3], got [$2]"
        failures=$((failures + 1))
    fi
}
checks_done() {
    echo "$((checks - failures)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}
