// SPDX-License-Identifier: MIT
// The one table writer: CSV fields, the byte-order mark, a table of texts in each style, and
// tables with a fast row writer against the same table written cell by cell.

#include "core/table/TableWriter.h"
#include "core/list/SplitTable.h"
#include "core/list/SubnetTable.h"
#include "core/table/StoredTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>

namespace {

using table::Style;

struct QuoteCase {
    std::string_view field, quoted;
};

class CsvFieldTest : public testing::TestWithParam<QuoteCase>
{
};

TEST_P(CsvFieldTest, QuotedOnlyWhenNeeded)
{
    std::string out;
    table::appendCsvField(out, GetParam().field);
    EXPECT_EQ(out, GetParam().quoted);
}

std::string QuoteCaseName(const testing::TestParamInfo<QuoteCase> &info)
{
    static const char *const names[] = {"plain",        "chinese",     "empty",    "comma",
                                        "inner_quotes", "crlf_inside", "lf_inside"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Rfc4180, CsvFieldTest,
                         testing::Values(QuoteCase{"plain", "plain"}, QuoteCase{"子网", "子网"},
                                         QuoteCase{"", ""}, QuoteCase{"a,b", "\"a,b\""},
                                         QuoteCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                         QuoteCase{"two\r\nlines", "\"two\r\nlines\""},
                                         QuoteCase{"lf\n", "\"lf\n\""}),
                         QuoteCaseName);

TEST(TableWriterTest, ByteOrderMarkIsUFeffInUtf8)
{
    // 1110xxxx 10xxxxxx 10xxxxxx
    constexpr char32_t bom = 0xFEFF;
    const std::string encoded{static_cast<char>(0xE0 | bom >> 12),
                              static_cast<char>(0x80 | (bom >> 6 & 0x3F)),
                              static_cast<char>(0x80 | (bom & 0x3F))};
    EXPECT_EQ(table::Utf8Bom, encoded);
}

std::string written(table::Table &rows, Style style)
{
    std::ostringstream out;
    table::writeTable(out, rows, style);
    return out.str();
}

// Cells that need quoting in CSV, that would break a pasted line, of two terminal columns a
// character, and empty at the end of a line.
TEST(TableWriterTest, TextCellsInEveryStyle)
{
    table::StoredTable rows({"名称", "子网", "说明"});
    rows.addRow({"销售部, \"一\"", "10.0.0.0/26", ""});
    rows.addRow({"a\tb\nc", "10.0.0.64/27", "x"});
    EXPECT_EQ(written(rows, Style::Csv), "名称,子网,说明\r\n"
                                         "\"销售部, \"\"一\"\"\",10.0.0.0/26,\r\n"
                                         "\"a\tb\nc\",10.0.0.64/27,x\r\n");
    EXPECT_EQ(written(rows, Style::Tsv), "名称\t子网\t说明\n"
                                         "销售部, \"一\"\t10.0.0.0/26\t\n"
                                         "a b c\t10.0.0.64/27\tx\n");
    // 销售部, "一" is 12 columns wide.
    EXPECT_EQ(written(rows, Style::Terminal), "名称          子网          说明\n"
                                              "销售部, \"一\"  10.0.0.0/26\n"
                                              "a b c         10.0.0.64/27  x\n");
}

TEST(TableWriterTest, EmptyTableIsItsHeader)
{
    table::StoredTable rows({"序号", "子网"});
    EXPECT_EQ(written(rows, Style::Csv), "序号,子网\r\n");
    EXPECT_EQ(written(rows, Style::Terminal), "序号  子网\n");
    EXPECT_EQ(table::tableText(rows, Style::Tsv, {}), "序号\t子网\n");
}

// What an export writes is the table as it was when the export began, with or without rows.
TEST(StoredTableTest, CopyWritesAsItsSourceDidWhenCopied)
{
    for (const int rows : {0, 2}) {
        table::StoredTable source({"名称", "子网"});
        for (int row = 0; row < rows; ++row)
            source.addRow({"销售部, \"" + std::to_string(row) + '"', "10.0.0.0/26"});
        const std::string before = written(source, Style::Csv);
        const auto copy = table::StoredTable::copyOf(source);
        source.addRow({"later", "10.0.1.0/24"});
        EXPECT_EQ(written(*copy, Style::Csv), before) << rows << " rows";
    }
}

// A table that has a fast path, written without it: its cells one by one.
class CellByCell final : public table::Table
{
public:
    explicit CellByCell(const table::Table &rows) : m_rows(rows) {}
    std::span<const std::string_view> columns() const override { return m_rows.columns(); }
    bool isEmpty() const override { return m_rows.isEmpty(); }
    std::uint64_t lastRow() const override { return m_rows.lastRow(); }
    void appendCell(std::string &out, std::uint64_t row, int column) const override
    {
        m_rows.appendCell(out, row, column);
    }
    std::size_t widestCell(int column) const override { return m_rows.widestCell(column); }

private:
    const table::Table &m_rows;
};

// The fast writers keep text from row to row (the octets, the counting index): rows in order,
// rows picked at random and rows whose octets cross 255 must read as the cells do.
TEST(TableWriterTest, FastRowsReadAsTheirCells)
{
    std::mt19937 random(11);
    const auto check = [&random](table::Table &fast, const std::string &where) {
        const CellByCell slow(fast);
        std::vector<table::RowSpan> spans{{0, std::min<std::uint64_t>(fast.lastRow(), 300)}};
        std::uniform_int_distribution<std::uint64_t> any(0, fast.lastRow());
        for (int i = 0; i < 50; ++i) {
            const std::uint64_t first = any(random);
            spans.push_back({first, std::min(fast.lastRow(), first + any(random) % 4)});
        }
        for (const Style style : {Style::Csv, Style::Tsv, Style::Terminal}) {
            CellByCell cells(fast);
            ASSERT_EQ(table::tableText(fast, style, spans), table::tableText(cells, style, spans))
                << where << " style " << static_cast<int>(style);
        }
    };
    for (const std::uint32_t address : {0x0A141E28U, 0x7F000001U, 0xAC100504U, 0xC0A80182U}) {
        for (int prefix = 8; prefix <= 32; prefix += 3) {
            SubnetTable list(SubnetList(address, prefix, ParentPrefix{std::min(prefix, 8)}));
            check(list, "IPv4 /" + std::to_string(prefix));
        }
    }
    for (const auto &[text, parent, length] :
         std::vector<std::tuple<const char *, int, int>>{{"2001:db8::", 48, 64},
                                                         {"::", 0, 64},
                                                         {"ffff:ffff::", 120, 128},
                                                         {"::ffff:0:0", 96, 112}}) {
        const IpAddress address =
            IpAddress::v6(text[0] == '2'   ? 0x20010DB800000000
                          : text[0] == 'f' ? 0xFFFFFFFF00000000
                                           : 0,
                          std::string_view(text) == "::ffff:0:0" ? 0xFFFF00000000 : 0);
        SplitTable split(IpPrefix(address, parent), length, true);
        check(split, std::string(text) + "/" + std::to_string(parent));
    }
}

// Plain cells with a fast row writer, for what the lists never have: a column far wider than
// its cell (a pad of several strides) and empty cells at the end of a row.
class PlainRows final : public table::Table
{
public:
    explicit PlainRows(std::vector<std::vector<std::string>> rows) : m_rows(std::move(rows)) {}
    std::span<const std::string_view> columns() const override { return Names; }
    bool isEmpty() const override { return m_rows.empty(); }
    std::uint64_t lastRow() const override { return m_rows.size() - 1; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override
    {
        out += m_rows[row][static_cast<std::size_t>(column)];
    }
    bool plainCells() const override { return true; }
    std::size_t maxRowBytes() const override { return 3 * 80; }
    char *writeRow(char *out, std::uint64_t row, const table::RowLayout &layout) override
    {
        const auto &cells = m_rows[row];
        const auto put = [](char *at, const std::string &text) {
            return std::copy(text.begin(), text.end(), at);
        };
        return layout.write(out, [&](char *cell, auto endCell) {
            char *next = endCell(cell, put(cell, cells[0]), 0);
            next = endCell(next, put(next, cells[1]), 1);
            return put(next, cells[2]);
        });
    }

private:
    static constexpr std::array<std::string_view, 3> Names{"a", "b", "c"};
    std::vector<std::vector<std::string>> m_rows;
};

TEST(TableWriterTest, PaddedFastRowsOfAnyWidth)
{
    const std::string wide(75, 'w');
    PlainRows fast({{"1", wide, ""}, {wide, "", ""}, {"", "2", "3"}, {"", "", ""}});
    for (const Style style : {Style::Csv, Style::Tsv, Style::Terminal}) {
        CellByCell cells(fast);
        EXPECT_EQ(written(fast, style), written(cells, style)) << static_cast<int>(style);
    }
    EXPECT_EQ(written(fast, Style::Terminal),
              "a" + std::string(75 + 1, ' ') + "b" + std::string(75 + 1, ' ') + "c\n" + "1" +
                  std::string(75 + 1, ' ') + wide + "\n" + wide + "\n" + std::string(77, ' ') +
                  "2" + std::string(76, ' ') + "3\n\n");
}

} // namespace
