// The built-ins' index over the topic tables, and the built-in constants.
#include "platform/scripting/vbscript/vbs_builtins.h"

#include <vector>

#include "platform/scripting/vbscript/vbs_program.h"

namespace platform::vbscript {

namespace {

// Every built-in function, the topic tables one after another, with an index by name.
struct BuiltinIndex {
    std::vector<const Builtin*> all;
    NameTable names;

    BuiltinIndex() {
        for (const std::span<const Builtin> table :
             {TextBuiltins(), ConversionBuiltins(), NumberBuiltins(), DateBuiltins(),
              ValueBuiltins()}) {
            for (const Builtin& builtin : table) {
                names.Set(builtin.name, static_cast<std::uint32_t>(all.size()));
                all.push_back(&builtin);
            }
        }
    }
};

const BuiltinIndex& Index() {
    static const BuiltinIndex index;
    return index;
}

struct BuiltinConstant {
    std::u16string_view name;
    std::u16string_view text;  // a text constant's value
    LONG number;               // a number constant's value
    bool isText;
};

constexpr BuiltinConstant Text(std::u16string_view name, std::u16string_view text) {
    return {name, text, 0, true};
}
constexpr BuiltinConstant Number(std::u16string_view name, LONG number) {
    return {name, {}, number, false};
}

constexpr BuiltinConstant kConstants[] = {
    // Characters.
    Text(u"vbCr", u"\r"), Text(u"vbLf", u"\n"), Text(u"vbCrLf", u"\r\n"),
    Text(u"vbNewLine", u"\r\n"), Text(u"vbTab", u"\t"), Text(u"vbNullChar", std::u16string_view(u"\0", 1)),
    Text(u"vbNullString", u""), Text(u"vbFormFeed", u"\f"), Text(u"vbVerticalTab", u"\v"),
    // Comparisons and booleans.
    Number(u"vbBinaryCompare", 0), Number(u"vbTextCompare", 1), Number(u"vbTrue", -1),
    Number(u"vbFalse", 0), Number(u"vbUseDefault", -2),
    // Kinds, as VarType gives them.
    Number(u"vbEmpty", 0), Number(u"vbNull", 1), Number(u"vbInteger", 2), Number(u"vbLong", 3),
    Number(u"vbSingle", 4), Number(u"vbDouble", 5), Number(u"vbCurrency", 6),
    Number(u"vbDate", 7), Number(u"vbString", 8), Number(u"vbObject", 9),
    Number(u"vbError", 10), Number(u"vbBoolean", 11), Number(u"vbVariant", 12),
    Number(u"vbDataObject", 13), Number(u"vbByte", 17), Number(u"vbArray", 8192),
    // Message box buttons, icons and answers.
    Number(u"vbOKOnly", 0), Number(u"vbOKCancel", 1), Number(u"vbAbortRetryIgnore", 2),
    Number(u"vbYesNoCancel", 3), Number(u"vbYesNo", 4), Number(u"vbRetryCancel", 5),
    Number(u"vbCritical", 16), Number(u"vbQuestion", 32), Number(u"vbExclamation", 48),
    Number(u"vbInformation", 64), Number(u"vbDefaultButton1", 0),
    Number(u"vbDefaultButton2", 256), Number(u"vbDefaultButton3", 512), Number(u"vbOK", 1),
    Number(u"vbCancel", 2), Number(u"vbAbort", 3), Number(u"vbRetry", 4), Number(u"vbIgnore", 5),
    Number(u"vbYes", 6), Number(u"vbNo", 7),
    // Days of the week.
    Number(u"vbUseSystemDayOfWeek", 0), Number(u"vbSunday", 1), Number(u"vbMonday", 2),
    Number(u"vbTuesday", 3), Number(u"vbWednesday", 4), Number(u"vbThursday", 5),
    Number(u"vbFriday", 6), Number(u"vbSaturday", 7),
    // The base of the numbers of errors an object raises.
    Number(u"vbObjectError", -2147221504),
};

}  // namespace

std::optional<std::uint32_t> FindBuiltin(std::u16string_view name) {
    return Index().names.Find(name);
}

const Builtin& GetBuiltin(std::uint32_t index) {
    return *Index().all.at(index);
}

bool FindBuiltinConstant(std::u16string_view name, VARIANT* value) {
    static const NameTable names = [] {
        NameTable table;
        for (std::size_t i = 0; i < std::size(kConstants); ++i) {
            table.Set(kConstants[i].name, static_cast<std::uint32_t>(i));
        }
        return table;
    }();
    const auto index = names.Find(name);
    if (!index) {
        return false;
    }
    const BuiltinConstant& constant = kConstants[*index];
    Value made = constant.isText ? Value::Text(constant.text) : Value::Long(constant.number);
    VariantClear(value);
    *value = made.Release();
    return true;
}

}  // namespace platform::vbscript
