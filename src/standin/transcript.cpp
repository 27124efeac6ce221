/*
 * Keeps events in memory in the order they arrive and, when a path is set, writes them out as
 * tab-separated lines with escaped fields.
 */
#include "standin/transcript.h"

#include <fstream>

namespace quarnel::standin {

Transcript::Transcript(const std::optional<std::string>& path) : path_(path) {}

void Transcript::add(TranscriptEntry entry) {
    if (path_) {
        // Binary mode keeps the line end a single LF on Windows.
        std::ofstream file(*path_, std::ios::app | std::ios::binary);
        // The line has to be built before the entry is moved into the list below.
        file << Line(entry) << '\n';
    }
    entries_.push_back(std::move(entry));
}

std::string Transcript::Line(const TranscriptEntry& entry) {
    std::string line = std::to_string(entry.at.count()) + '\t' + entry.kind;
    for (const auto& field : entry.fields) {
        line += '\t';
        line += Escape(field);
    }
    return line;
}

// Doubling the backslash keeps the escaping reversible: a real tab becomes \t, while a typed
// backslash and t become \\t.
std::string Transcript::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace quarnel::standin
