#!/usr/bin/env bash
# Passes when a check refuses what it is given: the command exits with a failure and says
# why. Either alone is not enough: a check that prints the problem and then exits 0
# passes everything.
# Usage: expect_refusal.sh MESSAGE COMMAND [ARGUMENT...]
set -uo pipefail
message="$1"
shift
out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
if [ "$status" -eq 0 ]; then
    echo "FAIL: the check exited 0 (success) where it had to refuse"
    exit 1
fi
if ! grep -qF -- "$message" <<<"$out"; then
    echo "FAIL: the check failed (exit $status) without saying: $message"
    exit 1
fi
echo "refused as it should be (exit $status)"
