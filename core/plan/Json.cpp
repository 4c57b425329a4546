// SPDX-License-Identifier: MIT
#include "core/plan/Json.h"

#include <algorithm>
#include <cstdint>

namespace {

// Reads JSON by recursive descent into a tree of JsonValue, and quotes strings for writing.
// readJson checks the whole input as UTF-8, drops a byte-order mark and runs Reader, whose methods
// share the cursor m_at: each parsing method starts where its caller left it and moves it past
// what it consumed. A syntax error throws Failure with the cursor's offset; readJson catches it
// and turns the offset into a line and column, so callers get a JsonError instead of that
// exception.
struct Failure {
    std::size_t at;
    std::string what;
};

class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    JsonValue document()
    {
        // The new local is already in scope in its own initializer and hides the method, hence
        // this->.
        JsonValue value = this->value(0);
        skipSpace();
        if (m_at != m_bytes.size())
            fail("JSON 之后还有多余的内容");
        return value;
    }

private:
    [[noreturn]] void fail(std::string what) const { throw Failure{m_at, std::move(what)}; }

    void skipSpace()
    {
        while (m_at < m_bytes.size() && (m_bytes[m_at] == ' ' || m_bytes[m_at] == '\t' ||
                                         m_bytes[m_at] == '\n' || m_bytes[m_at] == '\r'))
            ++m_at;
    }

    // The end of input reads as '\0'. A real NUL byte looks the same, but no rule accepts it, so
    // both end in an error.
    char peek() const { return m_at < m_bytes.size() ? m_bytes[m_at] : '\0'; }

    // On a mismatch the cursor stays on the offending character, past any spaces, and the error
    // position names that place.
    void expect(char c, const char *what)
    {
        skipSpace();
        if (peek() != c)
            fail(what);
        ++m_at;
    }

    JsonValue value(int depth)
    {
        // The outermost value has depth 0. An array at depth 64 is still read when empty, but a
        // value inside it would have depth 65 and fails. This bounds the recursion through
        // object() and array().
        if (depth > MaxJsonDepth)
            fail("嵌套太深");
        skipSpace();
        JsonValue v;
        switch (peek()) {
        case '{':
            v.kind = JsonValue::Kind::Object;
            object(v, depth);
            return v;
        case '[':
            v.kind = JsonValue::Kind::Array;
            array(v, depth);
            return v;
        case '"':
            v.kind = JsonValue::Kind::String;
            v.text = string();
            return v;
        case 't':
            word("true");
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
            return v;
        case 'f':
            word("false");
            v.kind = JsonValue::Kind::Bool;
            return v;
        case 'n':
            // The kind needs no assignment, as a new JsonValue is already Null.
            word("null");
            return v;
        default:
            v.kind = JsonValue::Kind::Number;
            v.text = number();
            return v;
        }
    }

    void word(std::string_view w)
    {
        // substr stops at the end of the input, so a cut-off "tr" simply compares unequal. Letters
        // after the word are left to the caller: in "truex" the x fails its next check.
        if (m_bytes.substr(m_at, w.size()) != w)
            fail("不认识的值");
        m_at += w.size();
    }

    void object(JsonValue &v, int depth)
    {
        ++m_at;
        skipSpace();
        if (peek() == '}') {
            ++m_at;
            return;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"')
                fail("应为带引号的名称");
            std::string name = string();
            expect(':', "名称后缺少“:”");
            // Repeated names are all stored, in order; member() settles which one counts.
            v.members.push_back({std::move(name), value(depth + 1)});
            skipSpace();
            if (peek() == '}') {
                ++m_at;
                return;
            }
            // After the comma the loop insists on a quote, so {"a":1,} is refused at the closing
            // brace.
            expect(',', "缺少“,”或“}”");
        }
    }

    void array(JsonValue &v, int depth)
    {
        ++m_at;
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            return;
        }
        for (;;) {
            // A trailing comma needs no test of its own: in [1,] value() meets "]", falls through
            // to number() and fails there.
            v.items.push_back(value(depth + 1));
            skipSpace();
            if (peek() == ']') {
                ++m_at;
                return;
            }
            expect(',', "缺少“,”或“]”");
        }
    }

    std::string number()
    {
        const std::size_t start = m_at;
        // Consumes a run of digits and reports whether there was at least one, which the whole
        // part, the fraction and the exponent each require.
        const auto digits = [this] {
            const std::size_t from = m_at;
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
            return m_at > from;
        };
        if (peek() == '-')
            ++m_at;
        // A leading zero stands alone: 01 is read as 0, and the caller refuses the 1 that follows.
        // If nothing at all was consumed, not even a minus, the error speaks of an unknown value
        // rather than an incomplete number.
        if (peek() == '0')
            ++m_at;
        else if (!digits())
            fail(m_at == start ? "不认识的值" : "数字不完整");
        if (peek() == '.') {
            ++m_at;
            if (!digits())
                fail("数字不完整");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!digits())
                fail("数字不完整");
        }
        return std::string(m_bytes.substr(start, m_at - start));
    }

    unsigned hex4()
    {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            const unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                                   : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                   : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                          : 16U;
            // 16 marks a character that is no hex digit, the '\0' at the end of input included, so
            // a short escape fails here as well.
            if (digit > 15)
                fail("\\u 后应为四位十六进制数");
            value = value << 4 | digit;
            ++m_at;
        }
        return value;
    }

    // The lead byte carries the length and the top bits, each further byte six bits more: U+4E2D
    // becomes E4 B8 AD. Surrogates must not be passed in; string() combines or refuses them
    // beforehand.
    static void appendUtf8(std::string &out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // Expects the cursor on the opening quote and leaves it after the closing one.
    std::string string()
    {
        ++m_at;
        std::string out;
        for (;;) {
            if (m_at >= m_bytes.size())
                fail("字符串没有结束");
            const char c = m_bytes[m_at];
            if (c == '"') {
                ++m_at;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                fail("字符串中有控制字符");
            ++m_at;
            // Bytes of multi-byte characters are copied one at a time. They are all 0x80 or above,
            // so none can be mistaken for a quote or a backslash.
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = peek();
            ++m_at;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t code = hex4();
                // A low surrogate has meaning only after a high one, and that case consumes it
                // below; one met here has no partner.
                if (code >= 0xDC00 && code <= 0xDFFF)
                    fail("\\u 转义是孤立的低代理项");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (m_bytes.substr(m_at, 2) != "\\u")
                        fail("\\u 转义缺少低代理项");
                    m_at += 2;
                    const char32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail("\\u 转义缺少低代理项");
                    // Each half supplies ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default:
                // Puts the cursor back on the character after the backslash, so that the error
                // points at it; at the end of input this also undoes the step past the last byte.
                --m_at;
                fail("不认识的转义");
            }
        }
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// The offset of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t firstBadUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0, least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // least is the smallest code point that needs this many bytes; the check after the
            // loop uses it to refuse longer encodings than necessary.
            length = 2, c = b & 0x1FU, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, c = b & 0x0FU, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07U, least = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end of input is reported at its lead byte, and this check
        // keeps the loop below within bounds.
        if (i + length > bytes.size())
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            c = c << 6 | (next & 0x3FU);
        }
        // Refuses what the byte ranges let through: E0 80 80 decodes to 0, below 0x800; ED A0 80
        // is the surrogate U+D800; F4 90 80 80 is 0x110000, past the last code point.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string position(std::string_view bytes, std::size_t at)
{
    at = std::min(at, bytes.size());
    const auto before = bytes.substr(0, at);
    const auto lines = std::count(before.begin(), before.end(), '\n') + 1;
    const auto lineStart = before.rfind('\n');
    // Right after a newline this is empty, which makes the column 1.
    const auto text = before.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
    // Characters, not bytes: a Chinese name before the place counts one each.
    const auto column =
        std::count_if(text.begin(), text.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) +
        1;
    return "文件第 " + std::to_string(lines) + " 行第 " + std::to_string(column) + " 列";
}

} // namespace

const JsonValue *JsonValue::member(std::string_view name) const
{
    // Searching from the back makes the last duplicate win: {"a":1,"a":2} yields 2. The pointer
    // refers into members and is valid only while that vector is unchanged.
    for (auto m = members.rbegin(); m != members.rend(); ++m)
        if (m->name == name)
            return &m->value;
    return nullptr;
}

std::variant<JsonValue, JsonError> readJson(std::string_view bytes)
{
    // This has to precede parsing: Reader copies string bytes without checking their encoding.
    if (const auto bad = firstBadUtf8(bytes); bad != std::string_view::npos)
        return JsonError{position(bytes, bad) + "：不是 UTF-8 文本"};
    // Reader does not skip the mark as a space and would refuse it as an unknown value. Positions
    // of syntax errors are counted from after it.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3); // a byte-order mark that an editor added
    try {
        // Reader only views the bytes, but the tree owns its strings, so the input need not
        // outlive this call.
        return Reader(bytes).document();
    } catch (const Failure &failure) {
        return JsonError{position(bytes, failure.at) + "：" + failure.what};
    }
}

void appendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    // The casts to unsigned char matter where char is signed: bytes of multi-byte characters would
    // be negative there, count as below 0x20 and index Hex out of range.
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char Hex[] = "0123456789abcdef";
            out += "\\u00";
            out += Hex[static_cast<unsigned char>(c) >> 4];
            out += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}
