// SPDX-License-Identifier: MIT
// Rows pasted into the planner: the three line forms, quoting, a header line, and that no
// line is lost or changed on the way (a wrong value stays for its row to report).

#include "core/plan/PastedRows.h"

#include "tests/core/RowName.h"

#include <gtest/gtest.h>

namespace {

// A PlanRow is written as name, value and answer, so a line with fewer cells is expected with
// empty text in the rest.
struct PasteCase {
    const char *name;
    const char *text;
    std::vector<PlanRow> rows;
};

class PastedRowsTest : public testing::TestWithParam<PasteCase>
{
};

TEST_P(PastedRowsTest, SplitsEachLineIntoItsCells)
{
    // Compares whole lists, so a row too many, a row lost or a changed order fails as surely as a
    // wrong cell.
    EXPECT_EQ(readPastedRows(GetParam().text), GetParam().rows);
}

// A cell that stands alone is the value, not the name, whereas a leading tab means an empty name.
// Quotes count only at the start of a cell: there they protect tabs and commas, and a doubled
// quote stands for one, while 5" pipe keeps its quote as text. The header word is dropped on the
// first line only; further down it stays as a value.
INSTANTIATE_TEST_SUITE_P(
    Lines, PastedRowsTest,
    testing::Values(
        PasteCase{"tab_separated",
                  "销售部\t50\r\n研发部\t30\r\n",
                  {{"销售部", "50", ""}, {"研发部", "30", ""}}},
        PasteCase{"comma_separated", "a,10\nb , 2", {{"a", "10", ""}, {"b", "2", ""}}},
        PasteCase{"full_width_comma", "财务，12", {{"财务", "12", ""}}},
        PasteCase{"hosts_alone", "50\n\n  30  \n", {{"", "50", ""}, {"", "30", ""}}},
        PasteCase{"fixed_network", "服务器\t192.168.1.64/28", {{"服务器", "192.168.1.64/28", ""}}},
        PasteCase{"network_with_mask_after_comma",
                  "dmz,\"10.0.0.0, 255.255.255.0\"",
                  {{"dmz", "10.0.0.0, 255.255.255.0", ""}}},
        PasteCase{"third_cell_is_the_answer",
                  "总部\t53\t202.119.110.0/26",
                  {{"总部", "53", "202.119.110.0/26"}}},
        PasteCase{
            "quoted_name_with_tab_and_quote", "\"a\tb \"\"x\"\"\"\t5", {{"a\tb \"x\"", "5", ""}}},
        PasteCase{"quote_inside_a_cell_is_text", "5\" pipe\t7", {{"5\" pipe", "7", ""}}},
        PasteCase{"header_left_out", "名称\t主机数\n总部\t53", {{"总部", "53", ""}}},
        PasteCase{"header_only_on_the_first_line",
                  "a\t1\nb\t主机数",
                  {{"a", "1", ""}, {"b", "主机数", ""}}},
        PasteCase{"wrong_value_kept", "x\tabc\ny\t-3", {{"x", "abc", ""}, {"y", "-3", ""}}},
        PasteCase{"ideographic_spaces_trimmed", "　财务　\t　8　", {{"财务", "8", ""}}},
        PasteCase{"empty_name_kept", "\t9", {{"", "9", ""}}}, PasteCase{"nothing", " \r\n\n", {}}),
    RowName());

} // namespace
