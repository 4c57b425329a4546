// SPDX-License-Identifier: MIT
// The calculator driven by arbitrary sequences of the events the window sends, checked after
// every refresh against the integer model.

#include "core/calc/SubnetCalculator.h"
#include "reference/SubnetReference.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

namespace {

// FuzzedDataProvider requires the name kMaxValue.
enum class Event { ClassifyAlone, OctetInput, PrefixControl, kMaxValue = PrefixControl };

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

void checkFields(const SubnetCalculator &calc, const Model &model)
{
    reference::forEachField(reference::compute(model.address, model.prefix, model.classValue),
                            [&calc](const char *name, const std::string &expected) {
                                if (calc.field(name).text() != expected)
                                    std::abort();
                            });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    SubnetCalculator calc;
    Model model;
    calc.InitialFill({0, 0, 0, 0}, model.prefix);
    checkFields(calc, model);

    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeEnum<Event>()) {
        case Event::ClassifyAlone: {
            const auto value = input.ConsumeIntegral<std::int32_t>();
            calc.ClassifyFirstOctet(value);
            model.classify(value);
            break;
        }
        case Event::OctetInput: {
            const int octet = input.ConsumeIntegralInRange(1, 4);
            // Any value, or one that three typed characters can hold.
            const std::int32_t value = input.ConsumeBool() ? input.ConsumeIntegral<std::int32_t>()
                                                           : input.ConsumeIntegralInRange(-99, 999);
            calc.octetChange(octet, value, model.prefix);
            const int shift = 8 * (4 - octet);
            model.address = (model.address & ~(0xFFU << shift)) |
                            ((static_cast<std::uint32_t>(value) & 0xFFU) << shift);
            if (octet == 1)
                model.classify(value);
            checkFields(calc, model);
            break;
        }
        case Event::PrefixControl:
            model.prefix = input.ConsumeIntegralInRange(1, 32);
            calc.refresh(model.prefix);
            checkFields(calc, model);
            break;
        }
    }
    return 0;
}
