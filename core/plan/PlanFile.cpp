// SPDX-License-Identifier: MIT
#include "core/plan/PlanFile.h"

#include "core/plan/Json.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

using Kind = JsonValue::Kind;

// Carries the message of the first fault found while a plan file is read. readPlan checks the
// format name, the version, the parent, the options and then the rows, and its helpers throw this
// from any depth; readPlanFile catches it and returns a PlanFileError, so callers never see the
// exception. writePlanFile goes the other way and runs each row's value through readRowValue, as
// loading does, so both directions agree on what a value means.
struct Refusal {
    std::string message;
};

// A row of the plan ("规划第 3 行"), told apart in words from a line of the file ("文件第 3 行").
std::string planRowLabel(std::size_t index)
{
    return "规划" + rowLabel(index);
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "true/false";
    case Kind::Number:
        return "数字";
    case Kind::String:
        return "文字";
    case Kind::Array:
        return "列表";
    case Kind::Object:
        return "对象";
    }
    return "";
}

// A member that must have `kind` when it is there; `where` names it for the message.
const JsonValue *optional(const JsonValue &object, std::string_view name, Kind kind,
                          const std::string &where)
{
    const JsonValue *value = object.member(name);
    // A missing member is no fault and gives null. A JSON null is a member of the wrong kind and
    // is refused.
    if (value && value->kind != kind)
        throw Refusal{where + " " + std::string(name) + " 应为" + kindName(kind) + "，这里是" +
                      kindName(value->kind)};
    return value;
}

// Looks at the number's text, so a sign, a fraction or an exponent is refused: "-1", "2.0" and
// "1e3" all fail.
bool isWholeNumber(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void readVersion(const JsonValue &root)
{
    const JsonValue *version = root.member("version");
    if (!version)
        throw Refusal{"缺少版本号（version）"};
    // Nine digits at most always fit an int, so std::stoi below can't throw.
    if (version->kind != Kind::Number || !isWholeNumber(version->text) || version->text.size() > 9)
        throw Refusal{"版本号 " + quotedText(version->text) + " 无效"};
    const int number = std::stoi(version->text);
    // A newer version gets its own message, apart from the one for an invalid number.
    if (number > PlanFormatVersion)
        throw Refusal{"文件的版本 " + std::to_string(number) + " 比本程序能读的版本 " +
                      std::to_string(PlanFormatVersion) + " 新，请用新版程序打开"};
    if (number < 1)
        throw Refusal{"版本号 " + quotedText(version->text) + " 无效"};
}

PlanOptions readOptions(const JsonValue &root)
{
    PlanOptions options;
    const JsonValue *object = optional(root, "options", Kind::Object, "选项");
    // Without options, or with some of them left out, the defaults of PlanOptions stand.
    if (!object)
        return options;
    if (const JsonValue *v = optional(*object, "gateway", Kind::Bool, "选项"))
        options.gateway = v->boolean;
    if (const JsonValue *v = optional(*object, "p2p31", Kind::Bool, "选项"))
        options.p2p31 = v->boolean;
    if (const JsonValue *v = optional(*object, "nibble", Kind::Bool, "选项"))
        options.nibble = v->boolean;
    if (const JsonValue *v = object->member("growthPercent")) {
        // The order matters: kind, digits and length are settled before std::stoi runs. Four
        // digits are enough for the limit of 1000.
        const bool valid = v->kind == Kind::Number && isWholeNumber(v->text) &&
                           v->text.size() <= 4 && std::stoi(v->text) <= MaxGrowthPercent;
        if (!valid)
            throw Refusal{"预留增长 growthPercent " +
                          quotedText(v->kind == Kind::Number ? v->text : kindName(v->kind)) +
                          " 不是 0.." + std::to_string(MaxGrowthPercent) + " 的整数"};
        options.growthPercent = std::stoi(v->text);
    }
    return options;
}

// The members that say what a row asks for, with the words messages name them by.
struct RequestKey {
    std::string_view key;
    std::string_view words;
};
constexpr std::array<RequestKey, 4> RequestKeys{
    {{"hosts", "主机数"}, {"subnets", "子网数"}, {"length", "前缀长度"}, {"network", "网络"}}};

// The one member of a row that says what it asks for; none for a row not filled in yet.
std::optional<std::pair<RequestKey, const JsonValue *>> rowRequest(const JsonValue &item,
                                                                   const std::string &where)
{
    std::optional<std::pair<RequestKey, const JsonValue *>> found;
    for (const RequestKey &request : RequestKeys) {
        const JsonValue *value = item.member(request.key);
        if (!value)
            continue;
        // The loop goes on after the first match to catch a second one, since a row with both
        // "hosts" and "network" would be ambiguous. The order of RequestKeys decides which is
        // named first.
        if (found)
            throw Refusal{where + "：既有" + std::string(found->first.words) + "（" +
                          std::string(found->first.key) + "）又有" + std::string(request.words) +
                          "（" + std::string(request.key) + "），只能有一个"};
        // Keeps a pointer into `item`, which must outlive the result.
        found.emplace(request, value);
    }
    return found;
}

PlanRow readRow(const JsonValue &item, std::size_t index, Family family)
{
    const std::string where = planRowLabel(index);
    if (item.kind != Kind::Object)
        throw Refusal{where + "应为对象，这里是" + kindName(item.kind)};
    PlanRow row;
    if (const JsonValue *name = optional(item, "name", Kind::String, where))
        row.name = name->text;
    if (const JsonValue *answer = optional(item, "answer", Kind::String, where))
        row.answer = answer->text;
    const auto request = rowRequest(item, where);
    // A row not filled in yet keeps its name and answer and has an empty value.
    if (!request)
        return row;
    const auto &[which, value] = *request;
    const std::string_view key = which.key;
    const bool network = key == "network";
    // Called for its check of the kind alone; the value is already at hand.
    if (network)
        optional(item, key, Kind::String, where);
    else if (value->kind != Kind::Number && value->kind != Kind::String)
        throw Refusal{where + "：" + std::string(which.words) + "应为整数，这里是" +
                      kindName(value->kind)};
    if ((key == "subnets" || key == "length") && family != Family::V6)
        throw Refusal{where + "：" + std::string(which.words) + "（" + std::string(key) +
                      "）只用于 IPv6 父网络"};
    // The slash turns a length of 56 into "/56", the form a user types, so the same reader serves
    // files and typed rows.
    row.value = key == "length" ? "/" + value->text : value->text;
    const RowValue read = readRowValue(row.value, family);
    if (const auto *error = std::get_if<ValueError>(&read))
        throw Refusal{where + "：" + error->reason};
    const bool fits = network           ? std::holds_alternative<FixedValue>(read)
                      : key == "length" ? std::holds_alternative<LengthValue>(read)
                                        : std::holds_alternative<HostsValue>(read);
    if (!fits)
        throw Refusal{where + "：" + std::string(which.words) + quotedText(value->text) +
                      (network ? "不是网络" : "不是整数")};
    // Stores the count in plain form, so "007" in the file becomes 7 in the plan.
    if (!network && key != "length")
        row.value = std::to_string(std::get<HostsValue>(read).hosts);
    return row;
}

Plan readPlan(const JsonValue &root)
{
    // The root may be any JSON value, so its kind is tested before a member is asked for.
    const JsonValue *format = root.kind == Kind::Object ? root.member("format") : nullptr;
    if (!format || format->kind != Kind::String || format->text != PlanFormatName)
        throw Refusal{"这不是子网规划文件（没有格式名“" + std::string(PlanFormatName) + "”）"};
    // Comes before the other members, so a file of a newer version is refused as such and not for
    // something else in it.
    readVersion(root);
    Plan plan;
    if (const JsonValue *parent = optional(root, "parent", Kind::String, "父网络"))
        plan.parent = parent->text;
    plan.options = readOptions(root);
    // Needs the parent's text, so the parent is read before the rows. A parent that is wrong still
    // has a family and does not stop the file from loading.
    const Family family = parentFamily(plan.parent);
    if (const JsonValue *rows = optional(root, "rows", Kind::Array, "行列表")) {
        plan.rows.reserve(rows->items.size());
        for (std::size_t i = 0; i < rows->items.size(); ++i)
            plan.rows.push_back(readRow(rows->items[i], i, family));
    }
    return plan;
}

void appendBool(std::string &out, bool value)
{
    out += value ? "true" : "false";
}

} // namespace

std::variant<Plan, PlanFileError> readPlanFile(std::string_view bytes)
{
    auto json = readJson(bytes);
    if (const auto *error = std::get_if<JsonError>(&json))
        return PlanFileError{"JSON 语法错误，" + error->reason};
    try {
        // Only a Refusal becomes a file error; any other exception passes through to the caller.
        return readPlan(std::get<JsonValue>(json));
    } catch (const Refusal &refusal) {
        return PlanFileError{refusal.message};
    }
}

std::variant<std::string, PlanFileError> writePlanFile(const Plan &plan)
{
    std::string out = "{\n  \"format\": ";
    appendJsonString(out, PlanFormatName);
    out += ",\n  \"version\": " + std::to_string(PlanFormatVersion) + ",\n  \"parent\": ";
    // Written as typed and not checked, which matches readPlan: a plan with an unfinished parent
    // can be saved and opened again.
    appendJsonString(out, plan.parent);
    out += ",\n  \"options\": {\"gateway\": ";
    appendBool(out, plan.options.gateway);
    out += ", \"p2p31\": ";
    appendBool(out, plan.options.p2p31);
    out += ", \"growthPercent\": " + std::to_string(plan.options.growthPercent);
    out += ", \"nibble\": ";
    appendBool(out, plan.options.nibble);
    out += "},\n";
    const Family family = parentFamily(plan.parent);
    out += "  \"rows\": [";
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlanRow &row = plan.rows[i];
        // The comma goes before each row but the first, because JSON allows none after the last.
        out += i == 0 ? "\n    {\"name\": " : ",\n    {\"name\": ";
        appendJsonString(out, row.name);
        // A value that reads as empty matches no branch below and writes no request member, which
        // rowRequest takes as a row not filled in yet.
        const RowValue value = readRowValue(row.value, family);
        if (const auto *hosts = std::get_if<HostsValue>(&value)) {
            out += family == Family::V6 ? ", \"subnets\": " : ", \"hosts\": ";
            // The parsed number is written, not the typed text: "050" would not be a valid JSON
            // number.
            out += std::to_string(hosts->hosts);
        } else if (const auto *length = std::get_if<LengthValue>(&value)) {
            out += ", \"length\": " + std::to_string(length->length);
        } else if (std::holds_alternative<FixedValue>(value)) {
            out += ", \"network\": ";
            // A network is kept as the user typed it, even when its address is not the network's
            // own.
            appendJsonString(out, row.value);
        } else if (const auto *error = std::get_if<ValueError>(&value)) {
            // One faulty row refuses the whole plan, since readRow would refuse the same value on
            // loading. The text built so far is dropped.
            return PlanFileError{planRowLabel(i) + "：" + error->reason};
        }
        if (!row.answer.empty()) {
            out += ", \"answer\": ";
            appendJsonString(out, row.answer);
        }
        out += '}';
    }
    // An empty plan closes its list on the same line, as "rows": [].
    out += plan.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}
