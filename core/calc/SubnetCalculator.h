// SPDX-License-Identifier: MIT
#pragma once

#include "core/calc/DisplayField.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The classful class of a first octet, as the class text names it: loopback (127) has a
// 16-bit network part, classes D and E (224 and above) share class C's 24 bits.
enum class NetworkClass { A, Loopback, B, C, DE };
int networkBitsOf(NetworkClass kind);

// The subnet calculator behind the window, without the window.
//
// Numbers travel as text: each octet arrives as its binary group in ip1..ip4, the bits of
// address, mask, network and broadcast are kept as one-character texts "0"/"1", and every
// result is written into a display field named after the control that shows it. Several
// steps read back a field an earlier step wrote, so each field reads back exactly its text.
//
// The window calls octetChange for an octet input, refresh for the prefix control and
// InitialFill once when it is first shown, then shows every field in its control.
class SubnetCalculator
{
public:
    // Class text; then the binary group of each address octet.
    DisplayField Label4{"地址类："};
    DisplayField ip1, ip2, ip3, ip4;
    // Prefix caption, host and subnet bits, maximum counts ("无效" when invalid).
    DisplayField Label11, zhujiwei, ziwangwei, zuidaziwangshu, zuidazhujishu;
    // Mask, network and broadcast octets as binary groups.
    DisplayField yanma1, yanma2, yanma3, yanma4;
    DisplayField ziwang1, ziwang2, ziwang3, ziwang4;
    DisplayField guangbo1, guangbo2, guangbo3, guangbo4;
    // Mask, network and broadcast in dotted decimal; first and last address of the range.
    DisplayField Label17, Label5, Label6, fangwei1, fangwei2;

    struct FieldEntry {
        std::string_view name;
        DisplayField SubnetCalculator::*field;
    };
    // Every display field with the name of the control that shows it, for whatever knows the
    // fields by name (the tests' integer model); the window binds its controls directly.
    static const std::array<FieldEntry, 27> namedFields;
    // The field of that name (std::out_of_range for a name that is none).
    const DisplayField &field(std::string_view name) const;

    // Sets the class code and class text from the first octet's value; a negative value
    // keeps both as they were.
    void ClassifyFirstOctet(std::int32_t value);

    // An octet input (1..4) now holds `value`: classify it if it is the first, write its
    // binary group and, once armed, refresh with prefix length `prefix`.
    void octetChange(int octet, std::int32_t value, std::int32_t prefix);

    // First show: fill the address groups without refreshing, then arm and refresh once.
    void InitialFill(const std::array<std::int32_t, 4> &octets, std::int32_t prefix);

    // Recomputes every field but the class text and the address groups for prefix length
    // 1..32 (std::invalid_argument otherwise).
    void refresh(std::int32_t prefix);

    // The address as the groups ip1..ip4 hold it (the low byte of each octet's value), and
    // its class (none before the first classification).
    std::uint32_t address() const;
    std::optional<NetworkClass> networkClass() const { return m_class; }

    // How many refreshes have run, so that a caller can tell one from two.
    std::uint64_t refreshCount() const { return m_refreshCount; }

private:
    // Bits 1..32 as one-character texts; entry 1 is the most significant bit of octet 1.
    class BitTable
    {
    public:
        std::string &operator[](int i) { return m_bits.at(static_cast<std::size_t>(i - 1)); }

    private:
        std::array<std::string, 32> m_bits;
    };

    void LoadAddressBits();
    void ClearBinaryFields();
    void writeGroups(BitTable &bits, const std::array<DisplayField SubnetCalculator::*, 4> &group);
    std::array<std::int32_t, 4>
    readGroups(const std::array<DisplayField SubnetCalculator::*, 4> &group) const;

    bool Armed = false;
    std::int32_t AddressClass = 0;
    BitTable AddressBits;
    BitTable MaskBits;
    BitTable NetworkBits;
    BitTable BroadcastBits;
    std::uint64_t m_refreshCount = 0;
    std::optional<NetworkClass> m_class; // what AddressClass counts the bits of
};
