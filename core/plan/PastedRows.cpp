// SPDX-License-Identifier: MIT
#include "core/plan/PastedRows.h"

#include <algorithm>
#include <array>

namespace {

// Turns pasted text into plan rows in a single pass. readPastedRows cuts the text at line feeds,
// splitLine settles on one separator for the line, cells walks the line past quoted parts, and
// unquoted cleans each piece. Views into the caller's text are handed down and a string is made
// only for a finished cell. Nothing here refuses input: a cell that makes no sense is passed on as
// text.
constexpr std::string_view FullWidthComma = "\xEF\xBC\x8C";   // ，
constexpr std::string_view IdeographicSpace = "\xE3\x80\x80"; // 　

std::string_view trimmed(std::string_view text)
{
    // Each turn strips one blank from one end, so mixed runs of ASCII and three-byte blanks go in
    // any order. A carriage return is dropped only at the back, where a CRLF line leaves it.
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        else if (text.starts_with(IdeographicSpace))
            text.remove_prefix(IdeographicSpace.size());
        else if (!text.empty() &&
                 (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
        else if (text.ends_with(IdeographicSpace))
            text.remove_suffix(IdeographicSpace.size());
        else
            return text;
    }
}

std::string unquoted(std::string_view cell)
{
    cell = trimmed(cell);
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"')
        return std::string(cell);
    std::string text;
    // Copies what lies between the outer quotes and skips the second quote of each pair: "a""b"
    // gives a"b.
    for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
        text += cell[i];
        if (cell[i] == '"' && cell[i + 1] == '"')
            ++i;
    }
    return std::string(trimmed(text));
}

// The cells of a line, split at `separator`. A cell that starts with a double quote runs to
// its closing quote, separators included.
std::vector<std::string> cells(std::string_view line, std::string_view separator)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t i = start;
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"' && (i + 1 == line.size() || line[i + 1] != '"'))
                    break;
                if (line[i] == '"')
                    ++i;
            }
        }
        // The search starts at the closing quote, so separators inside the quotes are passed over.
        // An unclosed quote leaves i at the line's end, and the rest of the line becomes one cell.
        const std::size_t end = line.find(separator, std::min(i, line.size()));
        out.push_back(
            unquoted(line.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            return out;
        start = end + separator.size();
    }
}

std::vector<std::string> splitLine(std::string_view line)
{
    // A tab wins over a comma: a<TAB>1,000 is two cells, the second keeping its comma.
    if (line.find('\t') != std::string_view::npos)
        return cells(line, "\t");
    if (line.find(',') != std::string_view::npos)
        return cells(line, ",");
    return cells(line, FullWidthComma);
}

bool isColumnName(std::string_view cell)
{
    static constexpr std::array<std::string_view, 8> Names = {
        "主机数", "需要主机数", "主机数或网络", "主机", "hosts", "Hosts", "HOSTS", "网络"};
    return std::find(Names.begin(), Names.end(), cell) != Names.end();
}

} // namespace

std::vector<PlanRow> readPastedRows(std::string_view utf8)
{
    std::vector<PlanRow> rows;
    bool first = true;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        const std::string_view line = utf8.substr(0, end);
        // Without a line feed the rest is the last line, and all of it must go or the loop would
        // not end.
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (trimmed(line).empty())
            continue;
        std::vector<std::string> parts = splitLine(line);
        PlanRow row;
        // A lone cell is the request, not the name. cells returns at least one cell, so parts[0]
        // exists; cells past the third are dropped.
        if (parts.size() == 1) {
            row.value = std::move(parts[0]);
        } else {
            row.name = std::move(parts[0]);
            row.value = std::move(parts[1]);
            if (parts.size() > 2)
                row.answer = std::move(parts[2]);
        }
        // Blank lines are skipped before `first` is cleared, so a header may follow them. On any
        // later line a column name stays an ordinary row.
        const bool header = first && isColumnName(row.value);
        first = false;
        if (!header)
            rows.push_back(std::move(row));
    }
    return rows;
}
