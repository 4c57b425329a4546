// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"
#include "core/summary/AddressWord.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

// Lists of prefixes as the summaries keep them: each family apart in its own word, so that an
// IPv4 block takes 8 bytes rather than the 24 of an IpPrefix (a summary may absorb most of a
// million blocks). An IPv6 block takes 32 bytes, its 128-bit word aligned to 16: in that form
// the merge and the best summary read the lists in place, with no copy. Readers get each
// prefix as an IpPrefix, by value, the IPv4 ones first.
namespace summary {

using Blocks4 = std::vector<WordBlock<std::uint32_t>>;
using Blocks6 = std::vector<WordBlock<Word128>>;

// A view of the blocks of both families, IPv4 first; the lists must outlive it.
class PrefixView
{
public:
    // Yields IpPrefix values; it holds the view's spans, not the view.
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = IpPrefix;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = IpPrefix;

        Iterator() = default;
        Iterator(std::span<const WordBlock<std::uint32_t>> v4,
                 std::span<const WordBlock<Word128>> v6, std::size_t index)
            : m_v4(v4), m_v6(v6), m_index(index)
        {}
        IpPrefix operator*() const
        {
            return m_index < m_v4.size() ? prefixOf(m_v4[m_index])
                                         : prefixOf(m_v6[m_index - m_v4.size()]);
        }
        Iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const Iterator &other) const { return m_index == other.m_index; }

    private:
        std::span<const WordBlock<std::uint32_t>> m_v4;
        std::span<const WordBlock<Word128>> m_v6;
        std::size_t m_index = 0;
    };

    using const_iterator = Iterator; // what tells test frameworks that it is a container

    PrefixView() = default;
    PrefixView(std::span<const WordBlock<std::uint32_t>> v4, std::span<const WordBlock<Word128>> v6)
        : m_v4(v4), m_v6(v6)
    {}

    std::span<const WordBlock<std::uint32_t>> v4() const { return m_v4; }
    std::span<const WordBlock<Word128>> v6() const { return m_v6; }
    // Only the blocks of `family`.
    PrefixView only(Family family) const
    {
        return family == Family::V4 ? PrefixView(m_v4, {}) : PrefixView({}, m_v6);
    }

    std::size_t size() const { return m_v4.size() + m_v6.size(); }
    bool empty() const { return size() == 0; }
    IpPrefix operator[](std::size_t index) const { return *Iterator(m_v4, m_v6, index); }
    Iterator begin() const { return {m_v4, m_v6, 0}; }
    Iterator end() const { return {m_v4, m_v6, size()}; }

private:
    std::span<const WordBlock<std::uint32_t>> m_v4;
    std::span<const WordBlock<Word128>> m_v6;
};

// The blocks of both families, owned.
class PrefixList
{
public:
    using const_iterator = PrefixView::Iterator; // as for PrefixView

    PrefixList() = default;
    // Each prefix goes to its family's list, in the order given.
    explicit PrefixList(std::span<const IpPrefix> prefixes);
    explicit PrefixList(PrefixView view)
        : m_v4(view.v4().begin(), view.v4().end()), m_v6(view.v6().begin(), view.v6().end())
    {}

    void push_back(const IpPrefix &prefix);
    template <typename Word> void push_back(const WordBlock<Word> &block)
    {
        blocks<Word>().push_back(block);
    }

    template <typename Word> std::vector<WordBlock<Word>> &blocks()
    {
        if constexpr (FamilyOf<Word> == Family::V4)
            return m_v4;
        else
            return m_v6;
    }
    const Blocks4 &v4() const { return m_v4; }
    const Blocks6 &v6() const { return m_v6; }

    PrefixView view() const { return {m_v4, m_v6}; }
    operator PrefixView() const { return view(); } // NOLINT: read as a view wherever one is taken

    std::size_t size() const { return m_v4.size() + m_v6.size(); }
    bool empty() const { return size() == 0; }
    IpPrefix operator[](std::size_t index) const { return view()[index]; }
    PrefixView::Iterator begin() const { return view().begin(); }
    PrefixView::Iterator end() const { return view().end(); }

    bool operator==(const PrefixList &) const = default;

private:
    Blocks4 m_v4;
    Blocks6 m_v6;
};

} // namespace summary
