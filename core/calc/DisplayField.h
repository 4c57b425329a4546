// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>

// One line of text that the calculator writes and reads back, shown by the window control of
// the same name. It reads back exactly the text last written.
class DisplayField
{
public:
    explicit DisplayField(std::string initial = {}) : m_text(std::move(initial)) {}

    const std::string &text() const { return m_text; }
    void setText(std::string_view text) { m_text.assign(text); }
    void append(std::string_view text) { m_text.append(text); }

private:
    std::string m_text;
};
