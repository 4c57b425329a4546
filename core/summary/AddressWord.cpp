// SPDX-License-Identifier: MIT
#include "core/summary/AddressWord.h"

#include <algorithm>

namespace summary {

std::string AddressCount::decimal() const
{
    if (m_top)
        return powerOfTwoText(128); // only 2^128 itself: nothing is ever added to the whole
    std::string digits;
    Word128 rest = m_low;
    do {
        digits += static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace summary
