// SPDX-License-Identifier: MIT
#include "core/list/SubnetCells.h"

#include "core/address/DottedAddress.h"

#include <charconv>
#include <stdexcept>

namespace subnet_columns {
// Formats single cells of a subnet row as text. writeSubnetCell does the work in a caller's buffer
// and returns the end of what it wrote; appendCell and subnetCellText wrap it for strings.
const std::array<std::string_view, Count> Names{
    "序号", "子网", "第一个可用地址", "最后一个可用地址", "广播地址", "可用主机数",
};
} // namespace subnet_columns

namespace {

char *writeNumber(char *out, std::uint64_t value)
{
    // The largest 64-bit value has 20 digits, so the conversion always fits and its error code
    // needs no check.
    return std::to_chars(out, out + 20, value).ptr;
}

} // namespace

char *writeSubnetCell(char *out, const SubnetRow &row, int prefix, int column)
{
    using namespace subnet_columns;
    switch (column) {
    case Index:
        return writeNumber(out, row.index);
    case Subnet:
        out = writeDotted(out, row.network);
        *out++ = '/';
        return writeNumber(out, static_cast<std::uint64_t>(prefix));
    case First:
        return writeDotted(out, row.first);
    case Last:
        return writeDotted(out, row.last);
    case Broadcast:
        return writeDotted(out, row.broadcast);
    case Hosts:
        return writeNumber(out, row.hosts);
    default:
        throw std::out_of_range("no such column");
    }
}

void appendCell(std::string &out, const SubnetRow &row, int prefix, int column)
{
    char buffer[CellRoom];
    // The cell is complete before anything is appended, so an unknown column throws with out
    // unchanged. The length comes from the returned end, as no terminator is relied on.
    out.append(buffer,
               static_cast<std::size_t>(writeSubnetCell(buffer, row, prefix, column) - buffer));
}

std::string subnetCellText(const SubnetRow &row, int prefix, int column)
{
    std::string text;
    appendCell(text, row, prefix, column);
    return text;
}
