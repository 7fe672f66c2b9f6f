// The built-ins' index over the topic tables, and the built-in constants.
#include "platform/scripting/vbscript/vbs_builtins.h"

#include <vector>

#include "platform/scripting/vbscript/vbs_program.h"

namespace platform::vbscript {

namespace {

// Every built-in function, the topic tables one after another, with an index by name.
struct BuiltinIndex {
    // A function's position here is the number FindBuiltin gives out and GetBuiltin takes. The
    // pointers lead into the topic tables themselves, so a table must stay in place for as long as
    // the index is used.
    std::vector<const Builtin*> all;
    NameTable names;

    BuiltinIndex() {
        for (const std::span<const Builtin> table :
             {TextBuiltins(), ConversionBuiltins(), NumberBuiltins(), DateBuiltins(),
              ValueBuiltins(), DialogBuiltins(), ObjectBuiltins(), MathBuiltins(), ByteBuiltins(),
              FormatBuiltins()}) {
            for (const Builtin& builtin : table) {
                // The size is read before the push_back below, so the name is stored with the
                // position its function is about to take: 0 for the first function, 1 for the
                // next.
                names.Set(builtin.name, static_cast<std::uint32_t>(all.size()));
                all.push_back(&builtin);
            }
        }
    }
};

// Built on the first call and constant afterwards, so a position found once stays valid. A
// function-local static is initialised once even when several threads arrive together.
const BuiltinIndex& Index() {
    static const BuiltinIndex index;
    return index;
}

// One constant of either kind: isText says which of text and number counts, and the other is left
// empty or 0.
struct BuiltinConstant {
    std::u16string_view name;
    std::u16string_view text;  // a text constant's value
    LONG number;               // a number constant's value
    bool isText;
};

constexpr BuiltinConstant TextConstant(std::u16string_view name, std::u16string_view text) {
    return {name, text, 0, true};
}
constexpr BuiltinConstant NumberConstant(std::u16string_view name, LONG number) {
    return {name, {}, number, false};
}

// The lookup goes by name alone, so values may repeat across groups and the order of the rows is
// free. vbNullChar gives its length explicitly because a view made from a bare literal stops at
// the first zero character and would be empty.
constexpr BuiltinConstant kConstants[] = {
    // Characters.
    TextConstant(u"vbCr", u"\r"),
    TextConstant(u"vbLf", u"\n"),
    TextConstant(u"vbCrLf", u"\r\n"),
    TextConstant(u"vbNewLine", u"\r\n"),
    TextConstant(u"vbTab", u"\t"),
    TextConstant(u"vbNullChar", std::u16string_view(u"\0", 1)),
    TextConstant(u"vbNullString", u""),
    TextConstant(u"vbFormFeed", u"\f"),
    TextConstant(u"vbVerticalTab", u"\v"),
    // Comparisons and booleans.
    NumberConstant(u"vbBinaryCompare", 0),
    NumberConstant(u"vbTextCompare", 1),
    NumberConstant(u"vbTrue", -1),
    NumberConstant(u"vbFalse", 0),
    NumberConstant(u"vbUseDefault", -2),
    // Kinds, as VarType gives them.
    NumberConstant(u"vbEmpty", 0),
    NumberConstant(u"vbNull", 1),
    NumberConstant(u"vbInteger", 2),
    NumberConstant(u"vbLong", 3),
    NumberConstant(u"vbSingle", 4),
    NumberConstant(u"vbDouble", 5),
    NumberConstant(u"vbCurrency", 6),
    NumberConstant(u"vbDate", 7),
    NumberConstant(u"vbString", 8),
    NumberConstant(u"vbObject", 9),
    NumberConstant(u"vbError", 10),
    NumberConstant(u"vbBoolean", 11),
    NumberConstant(u"vbVariant", 12),
    NumberConstant(u"vbDataObject", 13),
    NumberConstant(u"vbByte", 17),
    NumberConstant(u"vbArray", 8192),
    // Message box buttons, icons and answers.
    NumberConstant(u"vbOKOnly", 0),
    NumberConstant(u"vbOKCancel", 1),
    NumberConstant(u"vbAbortRetryIgnore", 2),
    NumberConstant(u"vbYesNoCancel", 3),
    NumberConstant(u"vbYesNo", 4),
    NumberConstant(u"vbRetryCancel", 5),
    NumberConstant(u"vbCritical", 16),
    NumberConstant(u"vbQuestion", 32),
    NumberConstant(u"vbExclamation", 48),
    NumberConstant(u"vbInformation", 64),
    NumberConstant(u"vbDefaultButton1", 0),
    NumberConstant(u"vbDefaultButton2", 256),
    NumberConstant(u"vbDefaultButton3", 512),
    NumberConstant(u"vbOK", 1),
    NumberConstant(u"vbCancel", 2),
    NumberConstant(u"vbAbort", 3),
    NumberConstant(u"vbRetry", 4),
    NumberConstant(u"vbIgnore", 5),
    NumberConstant(u"vbYes", 6),
    NumberConstant(u"vbNo", 7),
    // Date forms of FormatDateTime.
    NumberConstant(u"vbGeneralDate", 0),
    NumberConstant(u"vbLongDate", 1),
    NumberConstant(u"vbShortDate", 2),
    NumberConstant(u"vbLongTime", 3),
    NumberConstant(u"vbShortTime", 4),
    // Days of the week.
    NumberConstant(u"vbUseSystemDayOfWeek", 0),
    NumberConstant(u"vbSunday", 1),
    NumberConstant(u"vbMonday", 2),
    NumberConstant(u"vbTuesday", 3),
    NumberConstant(u"vbWednesday", 4),
    NumberConstant(u"vbThursday", 5),
    NumberConstant(u"vbFriday", 6),
    NumberConstant(u"vbSaturday", 7),
    // The base of the numbers of errors an object raises.
    NumberConstant(u"vbObjectError", -2147221504),
};

}  // namespace

std::optional<std::uint32_t> FindBuiltin(std::u16string_view name) {
    return Index().names.Find(name);
}

// at() throws for a number past the end instead of reading outside the vector, so pass only what
// FindBuiltin returned.
const Builtin& GetBuiltin(std::uint32_t index) {
    return *Index().all.at(index);
}

bool FindBuiltinConstant(std::u16string_view name, VARIANT* value) {
    // The lambda runs once, on the first call, and maps each name to its row in kConstants.
    static const NameTable names = [] {
        NameTable table;
        for (std::size_t i = 0; i < std::size(kConstants); ++i) {
            table.Set(kConstants[i].name, static_cast<std::uint32_t>(i));
        }
        return table;
    }();
    const auto index = names.Find(name);
    // For an unknown name `value` is left untouched, so the caller can go on to look elsewhere.
    if (!index) {
        return false;
    }
    const BuiltinConstant& constant = kConstants[*index];
    Value made = constant.isText ? Value::Text(constant.text) : Value::Long(constant.number);
    // VariantClear reads the type of `value` and frees what it holds, so the caller must pass an
    // initialised VARIANT. Clearing comes before the assignment, which would otherwise overwrite
    // an old string or object without freeing it.
    VariantClear(value);
    *value = made.Release();
    return true;
}

}  // namespace platform::vbscript
