// SPDX-License-Identifier: MIT
// Dotted decimal against the reference's own formatting, every octet value in every place.

#include "core/address/DottedAddress.h"
#include "reference/SubnetReference.h"

#include <gtest/gtest.h>

namespace {

TEST(DottedAddressTest, EveryOctetInEveryPlace)
{
    for (int shift = 0; shift < 32; shift += 8) {
        for (std::uint32_t octet = 0; octet < 256; ++octet) {
            // The other octets at 255 make every text as long as it gets.
            const std::uint32_t address = (0xFFFFFFFFU & ~(0xFFU << shift)) | octet << shift;
            ASSERT_EQ(dottedAddress(address), reference::dotted(address)) << std::hex << address;
            ASSERT_EQ(dottedAddress(octet << shift), reference::dotted(octet << shift));
        }
    }
}

// The longest text, written into exactly the room the header promises (a sanitizer build
// catches a byte past it), and appended after text already there.
TEST(DottedAddressTest, StaysInItsRoom)
{
    char room[DottedRoom];
    EXPECT_EQ(std::string(room, writeDotted(room, 0xFFFFFFFF)), "255.255.255.255");
    std::string text = "网关 ";
    appendDotted(text, 0x0A00FF09);
    EXPECT_EQ(text, "网关 10.0.255.9");
}

} // namespace
