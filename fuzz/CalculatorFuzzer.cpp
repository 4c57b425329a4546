// SPDX-License-Identifier: MIT
// The calculator driven by arbitrary sequences of the events the window sends, checked after
// every refresh against the integer model.

#include "core/SubnetCalculator.h"
#include "reference/SubnetReference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Bytes
{
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_size == 0; }
    std::uint8_t byte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    std::int32_t int32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return static_cast<std::int32_t>(value);
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

struct Model {
    std::uint32_t address = 0;
    std::uint32_t classValue = 0; // the last value the class was taken from
    int prefix = 24;

    void classify(std::int32_t value)
    {
        if (value >= 0) // a negative value keeps the class
            classValue = static_cast<std::uint32_t>(value);
    }
};

void CheckFields(const SubnetCalculator &calc, const Model &model)
{
    reference::ForEachField(reference::Compute(model.address, model.prefix, model.classValue),
                            [&calc](const char *name, const std::string &expected) {
                                if (calc.field(name).text() != expected)
                                    std::abort();
                            });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    SubnetCalculator calc;
    Model model;
    calc.InitialFill({0, 0, 0, 0}, model.prefix);
    CheckFields(calc, model);

    while (!bytes.empty()) {
        switch (bytes.byte() % 4) {
        case 0: { // classification alone, with any value
            const std::int32_t value = bytes.int32();
            calc.ClassifyFirstOctet(value);
            model.classify(value);
            break;
        }
        case 1: // an octet input holding any value, or one typed into 0..999
        case 2: {
            const int octet = bytes.byte() % 4 + 1;
            const std::int32_t value = bytes.byte() % 2 ? bytes.int32() : bytes.int32() % 1000;
            calc.octetChange(octet, value, model.prefix);
            const int shift = 8 * (4 - octet);
            model.address = (model.address & ~(0xFFU << shift)) |
                            ((static_cast<std::uint32_t>(value) & 0xFFU) << shift);
            if (octet == 1)
                model.classify(value);
            CheckFields(calc, model);
            break;
        }
        default: // the prefix control
            model.prefix = bytes.byte() % 32 + 1;
            calc.refresh(model.prefix);
            CheckFields(calc, model);
            break;
        }
    }
    return 0;
}
