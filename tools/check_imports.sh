#!/bin/sh
# Fails when a Windows program imports a function that the oldest supported Windows lacks,
# or asks for a newer Windows in its header, since such a program does not even load there.
# Usage: check_imports.sh OBJDUMP LIST OLDEST PROGRAM...
#   LIST: lines "DLL FUNCTION VERSION" (tools/windows-imports.txt); OLDEST: e.g. 5.1.
objdump="$1" list="$2" oldest="$3"
shift 3
status=0
for program in "$@"; do
    name="$(basename "$program")"
    # Each import is "DLL FUNCTION" (by ordinal: "DLL #N"); a program objdump cannot read
    # shows none, and fails.
    report="$("$objdump" -p "$program" | awk -v name="$name" -v oldest="$oldest" '
        function newer(v, limit,    a, b) {
            split(v, a, "."); split(limit, b, ".")
            return a[1] + 0 > b[1] + 0 || (a[1] + 0 == b[1] + 0 && a[2] + 0 > b[2] + 0)
        }
        FNR == NR {
            if ($0 !~ /^#/ && NF == 3) since[toupper($1) " " $2] = $3
            next
        }
        /DLL Name:/ { dll = toupper($3); next }
        /^[ \t]*$/ { dll = "" }
        dll != "" && /^\t[0-9a-f]+\t/ {
            function_name = NF >= 3 ? $3 : "#" $2
            key = dll " " function_name
            count++
            if (!(key in since)) {
                print name ": imports " key ", which is not in the list: find the oldest " \
                      "Windows that has it and add it"
                bad++
            } else if (newer(since[key], oldest)) {
                print name ": imports " key ", which needs Windows " since[key] \
                      ", newer than " oldest
                bad++
            }
        }
        /^MajorSubsystemVersion/ { major = $2 }
        /^MinorSubsystemVersion/ { minor = $2 }
        END {
            if (newer(major "." minor, oldest)) {
                print name ": its header asks for Windows " major "." minor ", newer than " oldest
                bad++
            }
            if (count == 0) { print name ": no imports found"; bad++ }
            if (!bad) print name ": " count " imports, all in Windows " oldest
            exit bad ? 1 : 0
        }' "$list" -)" || status=1
    echo "$report"
done
exit "$status"
