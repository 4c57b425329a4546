// SPDX-License-Identifier: MIT
// Address texts from arbitrary bytes: reading never fails, white space around a text does
// not change what it reads as, every refusal says why, and every address read prints back
// to a text that reads as the same address.

#include "core/address/AddressText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const AddressReading reading = readAddressText(text);

    const AddressReading padded = readAddressText("\u3000 " + text + "\t\n");
    Require(padded.index() == reading.index());

    if (const auto *wrong = std::get_if<WrongAddress>(&reading)) {
        Require(!wrong->reason.empty());
        Require(std::get<WrongAddress>(padded).reason == wrong->reason);
    } else if (const auto *address = std::get_if<AddressText>(&reading)) {
        Require(std::get<AddressText>(padded) == *address);
        Require(!address->prefix || (*address->prefix >= 1 && *address->prefix <= 32));
        const AddressReading again = readAddressText(formatAddressText(*address));
        Require(std::holds_alternative<AddressText>(again) &&
                std::get<AddressText>(again) == *address);
    }
    return 0;
}
