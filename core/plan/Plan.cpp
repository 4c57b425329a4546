// SPDX-License-Identifier: MIT
#include "core/plan/Plan.h"

std::string formatBlock(const CidrBlock &)
{
    return {};
}
std::variant<CidrBlock, BlockError> readParent(std::string_view)
{
    return BlockError{"未完成"};
}
RowValue readRowValue(std::string_view)
{
    return EmptyValue{};
}
