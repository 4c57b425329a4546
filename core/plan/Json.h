// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The little JSON the plan file needs (RFC 8259): a value tree read from UTF-8 bytes, and
// string quoting for writing one. Numbers keep their text, so that a reader can tell 5 from
// 5.0 and name what it refuses as written. Nesting deeper than MaxJsonDepth is refused rather
// than recursed into.

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text; // a number's text, or a string's value
    std::vector<JsonValue> items;
    std::vector<JsonMember> members; // in the file's order

    // The last member of that name, or nullptr.
    const JsonValue *member(std::string_view name) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

inline constexpr int MaxJsonDepth = 64;

// Where and why the bytes are not JSON: "文件第 5 行第 12 列：缺少“,”或“}”".
struct JsonError {
    std::string reason;
};

std::variant<JsonValue, JsonError> readJson(std::string_view bytes);

// Appends `text` as a JSON string: quotes, with '"', '\\' and control characters escaped.
void appendJsonString(std::string &out, std::string_view text);
