// SPDX-License-Identifier: MIT
#include "core/calc/SubnetCalculator.h"

#include "core/address/DottedAddress.h"
#include "core/calc/CompatibleFunc2.h"
#include "core/calc/UnitNewMath2.h"

#include <limits>
#include <stdexcept>

namespace {

using C = SubnetCalculator;
using Group = std::array<DisplayField SubnetCalculator::*, 4>;

constexpr Group addressGroups{&C::ip1, &C::ip2, &C::ip3, &C::ip4};
constexpr Group maskGroups{&C::yanma1, &C::yanma2, &C::yanma3, &C::yanma4};
constexpr Group networkGroups{&C::ziwang1, &C::ziwang2, &C::ziwang3, &C::ziwang4};
constexpr Group broadcastGroups{&C::guangbo1, &C::guangbo2, &C::guangbo3, &C::guangbo4};

struct ClassRow {
    std::int32_t from, to;
    const char *text;
    std::int32_t code;
    NetworkClass kind;
};

// Loopback gets a 16-bit network part, and classes D and E (including typed values above
// 255) share class C's 24 bits.
constexpr std::array<ClassRow, 5> classTable{{
    {0, 126, "地址类：A类", 1, NetworkClass::A},
    {127, 127, "地址类：本地回测地址", 2, NetworkClass::Loopback},
    {128, 191, "地址类：B类", 2, NetworkClass::B},
    {192, 223, "地址类：C类", 3, NetworkClass::C},
    {224, std::numeric_limits<std::int32_t>::max(), "地址类：DE两类地址我们用不上", 3,
     NetworkClass::DE},
}};

constexpr const char *invalid = "无效";

// Subnet bits are the prefix bits beyond the classful network part: 32 - base host bits.
std::int32_t subnetBitBase(std::int32_t addressClass)
{
    return 32 - 8 * addressClass;
}

// With no subnet bits the classful network is not subnetted: one network. Otherwise the
// classic rule leaves out the all-zeros and all-ones subnets.
std::int64_t maxSubnets(std::int32_t subnetBits)
{
    return subnetBits == 0 ? 1 : IntPower(2, subnetBits) - 2;
}

// A /31 holds two usable addresses (point-to-point links) and a /32 the one address itself.
std::int64_t maxHosts(std::int32_t hostBits)
{
    if (hostBits <= 1)
        return hostBits + 1;
    return IntPower(2, hostBits) - 2;
}

// The address whose octets are the four 8-bit groups, each 0..255.
std::uint32_t packed(const std::array<std::int32_t, 4> &octets)
{
    std::uint32_t address = 0;
    for (const std::int32_t octet : octets)
        address = address << 8 | (static_cast<std::uint32_t>(octet) & 0xFFU);
    return address;
}

} // namespace

const std::array<SubnetCalculator::FieldEntry, 27> SubnetCalculator::namedFields{{
    {"Label4", &C::Label4},
    {"ip1", &C::ip1},
    {"ip2", &C::ip2},
    {"ip3", &C::ip3},
    {"ip4", &C::ip4},
    {"Label11", &C::Label11},
    {"zhujiwei", &C::zhujiwei},
    {"ziwangwei", &C::ziwangwei},
    {"zuidaziwangshu", &C::zuidaziwangshu},
    {"zuidazhujishu", &C::zuidazhujishu},
    {"yanma1", &C::yanma1},
    {"yanma2", &C::yanma2},
    {"yanma3", &C::yanma3},
    {"yanma4", &C::yanma4},
    {"ziwang1", &C::ziwang1},
    {"ziwang2", &C::ziwang2},
    {"ziwang3", &C::ziwang3},
    {"ziwang4", &C::ziwang4},
    {"guangbo1", &C::guangbo1},
    {"guangbo2", &C::guangbo2},
    {"guangbo3", &C::guangbo3},
    {"guangbo4", &C::guangbo4},
    {"Label17", &C::Label17},
    {"Label5", &C::Label5},
    {"Label6", &C::Label6},
    {"fangwei1", &C::fangwei1},
    {"fangwei2", &C::fangwei2},
}};

int networkBitsOf(NetworkClass kind)
{
    switch (kind) {
    case NetworkClass::A:
        return 8;
    case NetworkClass::Loopback:
    case NetworkClass::B:
        return 16;
    case NetworkClass::C:
    case NetworkClass::DE:
        break;
    }
    return 24;
}

const DisplayField &SubnetCalculator::field(std::string_view name) const
{
    for (const FieldEntry &entry : namedFields)
        if (entry.name == name)
            return this->*entry.field;
    throw std::out_of_range("no display field " + std::string(name));
}

std::uint32_t SubnetCalculator::address() const
{
    std::uint32_t value = 0;
    for (const std::int32_t octet : readGroups(addressGroups))
        value = value << 8 | static_cast<std::uint32_t>(octet);
    return value;
}

void SubnetCalculator::ClassifyFirstOctet(std::int32_t value)
{
    for (const ClassRow &row : classTable) {
        if (value >= row.from && value <= row.to) {
            AddressClass = row.code;
            m_class = row.kind;
            Label4.setText(row.text);
        }
    }
}

void SubnetCalculator::octetChange(int octet, std::int32_t value, std::int32_t prefix)
{
    if (octet < 1 || octet > 4)
        throw std::invalid_argument("octet must be 1..4");
    if (octet == 1)
        ClassifyFirstOctet(value);
    (this->*addressGroups[static_cast<std::size_t>(octet - 1)])
        .setText(DecToBin8(std::to_string(value)));
    if (Armed)
        refresh(prefix);
}

void SubnetCalculator::InitialFill(const std::array<std::int32_t, 4> &octets, std::int32_t prefix)
{
    Armed = false;
    for (int octet = 1; octet <= 4; ++octet)
        octetChange(octet, octets[static_cast<std::size_t>(octet - 1)], prefix);
    Armed = true;
    refresh(prefix);
}

void SubnetCalculator::refresh(std::int32_t prefix)
{
    if (prefix < 1 || prefix > 32)
        throw std::invalid_argument("prefix length must be 1..32");
    ++m_refreshCount;
    const std::int32_t P = prefix;

    Label11.setText("子网掩码位数: " + std::to_string(P));

    if (AddressClass >= 1 && AddressClass <= 3) {
        zhujiwei.setText(std::to_string(32 - P));
        const std::int32_t h = strToInt(zhujiwei.text());
        ziwangwei.setText(std::to_string(subnetBitBase(AddressClass) - h));
    }

    const std::int32_t s = strToInt(ziwangwei.text());
    if (s < 0) {
        for (DisplayField *field : {&zhujiwei, &ziwangwei, &zuidaziwangshu, &zuidazhujishu})
            field->setText(invalid);
    } else {
        zuidaziwangshu.setText(std::to_string(maxSubnets(s)));
        zuidazhujishu.setText(std::to_string(maxHosts(strToInt(zhujiwei.text()))));
    }

    LoadAddressBits();
    ClearBinaryFields();
    for (int i = 1; i <= P; ++i)
        MaskBits[i] = '1';
    writeGroups(MaskBits, maskGroups);

    for (int i = 1; i <= 32; ++i)
        NetworkBits[i] = std::to_string(strToInt(AddressBits[i]) & strToInt(MaskBits[i]));
    for (int i = 1; i <= P; ++i)
        BroadcastBits[i] = NetworkBits[i];
    writeGroups(NetworkBits, networkGroups);
    writeGroups(BroadcastBits, broadcastGroups);

    Label17.setText(dottedAddress(packed(readGroups(maskGroups))));

    // Up to /30 the host range lies strictly between network and broadcast, so the fourth
    // number alone moves and stays in 0..255. A /31 uses both of its addresses and a /32 is
    // the one address itself, so there the range is network .. broadcast.
    const std::uint32_t rangeStep = P <= 30 ? 1 : 0;
    const std::uint32_t network = packed(readGroups(networkGroups));
    Label5.setText(dottedAddress(network));
    fangwei1.setText(dottedAddress(network + rangeStep));

    const std::uint32_t broadcast = packed(readGroups(broadcastGroups));
    Label6.setText(dottedAddress(broadcast));
    fangwei2.setText(dottedAddress(broadcast - rangeStep));
}

void SubnetCalculator::LoadAddressBits()
{
    for (int i = 1; i <= 32; ++i) {
        MaskBits[i] = '0';
        NetworkBits[i] = '0';
        BroadcastBits[i] = '1';
    }
    // A group shorter than eight characters (never the case once the window has filled
    // them) leaves empty bits, which fail to read back as numbers instead of reading
    // past the text.
    for (std::size_t k = 0; k < addressGroups.size(); ++k) {
        const std::string &group = (this->*addressGroups[k]).text();
        for (std::size_t j = 0; j < 8; ++j)
            AddressBits[static_cast<int>(8 * k + j + 1)] =
                j < group.size() ? group.substr(j, 1) : "";
    }
}

void SubnetCalculator::ClearBinaryFields()
{
    for (const Group *group : {&maskGroups, &networkGroups, &broadcastGroups})
        for (DisplayField C::*field : *group)
            (this->*field).setText("");
}

void SubnetCalculator::writeGroups(BitTable &bits, const Group &group)
{
    for (std::size_t k = 0; k < group.size(); ++k) {
        DisplayField &field = this->*group[k];
        for (int j = 1; j <= 8; ++j)
            field.append(bits[static_cast<int>(8 * k) + j]);
    }
}

std::array<std::int32_t, 4> SubnetCalculator::readGroups(const Group &group) const
{
    std::array<std::int32_t, 4> values{};
    for (std::size_t k = 0; k < group.size(); ++k)
        values[k] = BinToInt((this->*group[k]).text());
    return values;
}
