# Writes the ranges of code points with a grapheme cluster break property other than Other
# (`{first, last, property}`), and those that are Extended_Pictographic (`{first, last}`),
# from Unicode's own data files, as C++ rows for src/engine/grapheme_breaks.cpp.
#     cmake -DBREAKS=GraphemeBreakProperty.txt -DEMOJI=emoji-data.txt -DOUT=file.inc -P this
foreach(input BREAKS EMOJI OUT)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "grapheme_ranges.cmake needs -D${input}=...")
    endif()
endforeach()

set(rows "")
set(count 0)
# Each data line: "0600..0605    ; Prepend # ..." or "06DD          ; Prepend # ...".
function(read_ranges file wanted)
    file(STRINGS "${file}" lines REGEX "^[0-9A-F]")
    set(out "")
    set(n 0)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([0-9A-F]+)(\\.\\.([0-9A-F]+))? *; *([A-Za-z_]+)")
            message(FATAL_ERROR "${file}: a line not understood: ${line}")
        endif()
        set(first "${CMAKE_MATCH_1}")
        set(last "${CMAKE_MATCH_3}")
        set(property "${CMAKE_MATCH_4}")
        if(last STREQUAL "")
            set(last "${first}")
        endif()
        # The rows name the properties as the code does: Regional_Indicator is
        # RegionalIndicator.
        string(REPLACE "_" "" name "${property}")
        if(wanted STREQUAL "")
            string(APPEND out "    {0x${first}, 0x${last}, GraphemeBreak::${name}},\n")
            math(EXPR n "${n} + 1")
        elseif(property STREQUAL wanted)
            string(APPEND out "    {0x${first}, 0x${last}},\n")
            math(EXPR n "${n} + 1")
        endif()
    endforeach()
    set(ranges "${out}" PARENT_SCOPE)
    set(ranges_count ${n} PARENT_SCOPE)
endfunction()

read_ranges("${BREAKS}" "")
if(ranges_count LESS 1000)
    message(FATAL_ERROR "${BREAKS}: only ${ranges_count} ranges; is it the whole file?")
endif()
set(breaks "${ranges}")
read_ranges("${EMOJI}" "Extended_Pictographic")
if(ranges_count LESS 50)
    message(FATAL_ERROR "${EMOJI}: only ${ranges_count} Extended_Pictographic ranges")
endif()
set(pictographs "${ranges}")

file(WRITE "${OUT}.new"
    "// Made at build time from Unicode's GraphemeBreakProperty.txt and emoji-data.txt.\n"
    "constexpr BreakRange kBreakRanges[] = {\n${breaks}};\n"
    "constexpr CodePointRange kPictographRanges[] = {\n${pictographs}};\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
