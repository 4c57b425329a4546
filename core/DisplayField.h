// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>

// One line of text that the calculator writes and reads back, shown by the window control of
// the same name. It reads back exactly the text last written. It also remembers the text the
// window last took, so the window repaints only the fields a refresh really changed.
class DisplayField
{
public:
    explicit DisplayField(std::string initial = {}) : m_text(initial), m_shown(std::move(initial))
    {}

    const std::string &text() const { return m_text; }
    void setText(std::string_view text) { m_text.assign(text); }
    void append(std::string_view text) { m_text.append(text); }

    // True once for each new text since the last call: the window should show text().
    bool takeChange()
    {
        if (m_text == m_shown)
            return false;
        m_shown = m_text;
        return true;
    }

private:
    std::string m_text;
    std::string m_shown;
};
