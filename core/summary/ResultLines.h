// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/EntryReader.h"
#include "core/summary/SummaryTable.h"
#include "core/summary/Wildcard.h"
#include "core/table/Table.h"

#include <span>

// The summary's results that are lines of text, as tables of one column: the ACL lines of a
// list of prefixes, and the entries left out as wrong. They hold views of what they read,
// which must outlive them.
namespace summary {

// "rule permit source 10.1.192.0 0.0.3.255", a line a prefix, in the prefixes' order.
class AclTable final : public table::Table
{
public:
    AclTable(const PrefixTable &prefixes, AclForm form) : m_prefixes(prefixes), m_form(form) {}

    std::span<const std::string_view> columns() const override;
    bool isEmpty() const override { return m_prefixes.isEmpty(); }
    std::uint64_t lastRow() const override { return m_prefixes.lastRow(); }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;

private:
    const PrefixTable m_prefixes;
    const AclForm m_form;
};

// "第 3 行 10.1.300.0/24：第3段 300 超出 0..255", a line a wrong entry.
class WrongEntryTable final : public table::Table
{
public:
    explicit WrongEntryTable(std::span<const WrongEntry> entries) : m_entries(entries) {}

    std::span<const std::string_view> columns() const override;
    bool isEmpty() const override { return m_entries.empty(); }
    std::uint64_t lastRow() const override { return m_entries.size() - 1; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;

private:
    const std::span<const WrongEntry> m_entries;
};

} // namespace summary
