// The operators: arithmetic with the language's widening, joining, comparisons, logic and
// identity.
#include "platform/scripting/vbscript/vbs_operators.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/scripting/vbscript/vbs_conversions.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/scripting/vbscript/vbs_limits.h"

namespace platform::vbscript {

namespace {

// Computes the script's binary and unary operators on variants. ApplyBinary settles Null for
// arithmetic, then hands each group of operators to its own function; comparisons go through
// CompareValues, and the order it finds is turned into a Boolean. Arithmetic first reduces each
// operand to a Number, whose kind decides how to calculate, and then MakeWhole, MakeDouble or
// MakeDate picks the type of the result or reports an overflow. No state is kept between calls:
// errors come back as an HRESULT and values through the result parameter.
constexpr double kFirstInvalidDateBefore = -657435.0;
// Both bounds lie outside the allowed range: 2958465.5 is accepted by MakeDate and 2958466.0 is
// not.
constexpr double kFirstInvalidDateAfter = 2958466.0;

// How a value takes part in arithmetic.
enum class Kind { kShort, kLong, kDouble, kDate };

// The kind says which of the two value fields counts; the other stays 0.
struct Number {
    Kind kind = Kind::kShort;
    std::int64_t whole = 0;  // for kShort and kLong
    double real = 0.0;       // for kDouble and kDate
    // Whole values come from 16-bit and 32-bit integers, which a double holds exactly.
    double AsDouble() const { return kind == Kind::kShort || kind == Kind::kLong ? whole : real; }
};

// Null ends in the default case as a type mismatch, so callers that give Null a meaning must deal
// with it before calling.
HRESULT NumberOf(const VARIANT& value, Number* number) {
    switch (value.vt) {
        case VT_EMPTY:
            *number = Number{Kind::kShort, 0, 0.0};
            return S_OK;
        // True counts as -1, so True + True is the Integer -2.
        case VT_BOOL:
            *number = Number{Kind::kShort, value.boolVal != VARIANT_FALSE ? -1 : 0, 0.0};
            return S_OK;
        case VT_I2:
            *number = Number{Kind::kShort, value.iVal, 0.0};
            return S_OK;
        case VT_I4:
            *number = Number{Kind::kLong, value.lVal, 0.0};
            return S_OK;
        case VT_R8:
            *number = Number{Kind::kDouble, 0, value.dblVal};
            return S_OK;
        case VT_DATE:
            *number = Number{Kind::kDate, 0, value.date};
            return S_OK;
        // Text becomes a Double even when it spells a whole number, so "2" * 3 gives the Double 6.
        case VT_BSTR: {
            double real = 0.0;
            const HRESULT converted = ToDouble(value, &real);
            if (FAILED(converted)) {
                return converted;
            }
            *number = Number{Kind::kDouble, 0, real};
            return S_OK;
        }
        default:
            return ScodeOfNumber(kTypeMismatch);
    }
}

// The left operand is converted first, so its error is the one reported when both are unusable.
HRESULT NumbersOf(const VARIANT& left, const VARIANT& right, Number* a, Number* b) {
    const HRESULT converted = NumberOf(left, a);
    return FAILED(converted) ? converted : NumberOf(right, b);
}

bool IsWholeKind(Kind kind) {
    return kind == Kind::kShort || kind == Kind::kLong;
}

// A whole result in the narrowest kind it fits, at least Long unless both operands were
// Integers.
void MakeWhole(std::int64_t value, bool shortOperands, Value& result) {
    // Integer 32767 + 1 gives 32768, which no longer fits and becomes a Long. With a Long operand
    // this branch is skipped, so Long 1 + 1 stays a Long.
    if (shortOperands && value >= std::numeric_limits<SHORT>::min() &&
        value <= std::numeric_limits<SHORT>::max()) {
        result = Value::Short(static_cast<SHORT>(value));
    } else if (value >= std::numeric_limits<LONG>::min() &&
               value <= std::numeric_limits<LONG>::max()) {
        result = Value::Long(static_cast<LONG>(value));
    } else {
        // Beyond the Long range whole results go on as Double instead of failing: 2147483647 + 1
        // gives 2147483648.0.
        result = Value::Double(static_cast<double>(value));
    }
}

HRESULT MakeDouble(double value, Value& result) {
    // Catches NaN as well as both infinities.
    if (!std::isfinite(value)) {
        return ScodeOfNumber(kOverflow);
    }
    result = Value::Double(value);
    return S_OK;
}

HRESULT MakeDate(double value, Value& result) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(value > kFirstInvalidDateBefore && value < kFirstInvalidDateAfter)) {
        return ScodeOfNumber(kOverflow);
    }
    result = Value::Date(value);
    return S_OK;
}

HRESULT JoinTexts(std::u16string_view left, std::u16string_view right, Value& result) {
    // Checked before the length is narrowed to UINT and before anything is allocated.
    if (left.size() + right.size() > kMaxStringLength) {
        return ScodeOfNumber(kOutOfStringSpace);
    }
    const auto length = static_cast<UINT>(left.size() + right.size());
    // A null source asks for a terminated buffer of that length without filling it; the two copies
    // below do that.
    BSTR joined = SysAllocStringLen(nullptr, length);
    if (joined == nullptr) {
        return ScodeOfNumber(kOutOfMemory);
    }
    std::char_traits<char16_t>::copy(joined, left.data(), left.size());
    std::char_traits<char16_t>::copy(joined + left.size(), right.data(), right.size());
    // Cleared only after both texts are copied, so a view into the result's old text would still
    // be readable up to here. The new string then passes to the result.
    result.Clear();
    result.Get().vt = VT_BSTR;
    result.Get().bstrVal = joined;
    return S_OK;
}

HRESULT Concatenate(const VARIANT& left, const VARIANT& right, Value& result) {
    // Two texts are joined straight from their own storage, without the temporary copies made
    // below.
    if (left.vt == VT_BSTR && right.vt == VT_BSTR) {
        return JoinTexts(TextOf(left), TextOf(right), result);
    }
    // Only two Nulls give Null. With one, its text below stays empty, so Null & "a" is "a".
    if (left.vt == VT_NULL && right.vt == VT_NULL) {
        result = Value::Null();
        return S_OK;
    }
    std::u16string leftText;
    std::u16string rightText;
    if (left.vt != VT_NULL) {
        const HRESULT converted = ToText(left, &leftText);
        if (FAILED(converted)) {
            return converted;
        }
    }
    if (right.vt != VT_NULL) {
        const HRESULT converted = ToText(right, &rightText);
        if (FAILED(converted)) {
            return converted;
        }
    }
    return JoinTexts(leftText, rightText, result);
}

// Handles +, - and *; the default branches stand for *. ApplyBinary has already taken out Null
// operands.
HRESULT Arithmetic(BinaryOp op, const VARIANT& left, const VARIANT& right, Value& result) {
    // + joins only text with text, or text with Empty: "2" + "3" is "23". With a number on one
    // side both are added as numbers, so "2" + 3 is the Double 5.
    if (op == BinaryOp::kAdd) {
        if (left.vt == VT_BSTR && (right.vt == VT_BSTR || right.vt == VT_EMPTY)) {
            return JoinTexts(TextOf(left), right.vt == VT_BSTR ? TextOf(right) : u"", result);
        }
        if (left.vt == VT_EMPTY && right.vt == VT_BSTR) {
            return JoinTexts(u"", TextOf(right), result);
        }
    }
    Number a;
    Number b;
    const HRESULT converted = NumbersOf(left, right, &a, &b);
    if (FAILED(converted)) {
        return converted;
    }
    if (IsWholeKind(a.kind) && IsWholeKind(b.kind)) {
        // 64 bits hold the sum, difference or product of any two Longs (a product is at most 2 to
        // the power 62), so the type can be chosen after the calculation.
        std::int64_t value = 0;
        switch (op) {
            case BinaryOp::kAdd:
                value = a.whole + b.whole;
                break;
            case BinaryOp::kSubtract:
                value = a.whole - b.whole;
                break;
            default:
                value = a.whole * b.whole;
                break;
        }
        MakeWhole(value, a.kind == Kind::kShort && b.kind == Kind::kShort, result);
        return S_OK;
    }
    const double x = a.AsDouble();
    const double y = b.AsDouble();
    const bool dates = a.kind == Kind::kDate || b.kind == Kind::kDate;
    switch (op) {
        case BinaryOp::kAdd:
            return dates ? MakeDate(x + y, result) : MakeDouble(x + y, result);
        case BinaryOp::kSubtract:
            // One date minus another is a number of days, a Double. A date and a number added or
            // subtracted stay a Date and must pass its range check.
            if (a.kind == Kind::kDate && b.kind == Kind::kDate) {
                return MakeDouble(x - y, result);
            }
            return dates ? MakeDate(x - y, result) : MakeDouble(x - y, result);
        default:
            return MakeDouble(x * y, result);
    }
}

HRESULT Divide(const VARIANT& left, const VARIANT& right, Value& result) {
    Number a;
    Number b;
    const HRESULT converted = NumbersOf(left, right, &a, &b);
    if (FAILED(converted)) {
        return converted;
    }
    const double divisor = b.AsDouble();
    // Empty, False and a text that reads as zero are zero divisors too. 0 / 0 reports an overflow,
    // and 1 / 0 a division by zero.
    if (divisor == 0.0) {
        return ScodeOfNumber(a.AsDouble() == 0.0 ? kOverflow : kDivisionByZero);
    }
    // The quotient is a Double even for whole operands: 6 / 3 gives 2.0.
    return MakeDouble(a.AsDouble() / divisor, result);
}

// The operand as a whole number for \, Mod and the bitwise operators, and whether it is an
// Integer (or narrower).
HRESULT WholeOperand(const VARIANT& value, std::int64_t* whole, bool* isShort) {
    switch (value.vt) {
        case VT_EMPTY:
        case VT_BOOL:
        case VT_I2: {
            Number number;
            // The result can be ignored because NumberOf does not fail for these three types.
            NumberOf(value, &number);
            *whole = number.whole;
            *isShort = true;
            return S_OK;
        }
        default: {
            // Every other type goes through ToLong, which bounds it to 32 bits. The outputs are
            // set even on failure, so callers must check the result before using them.
            LONG number = 0;
            const HRESULT converted = ToLong(value, &number);
            *whole = number;
            *isShort = false;
            return converted;
        }
    }
}

HRESULT WholeOperands(const VARIANT& left, const VARIANT& right, std::int64_t* a, std::int64_t* b,
                      bool* shortA, bool* shortB) {
    const HRESULT converted = WholeOperand(left, a, shortA);
    return FAILED(converted) ? converted : WholeOperand(right, b, shortB);
}

HRESULT WholeDivision(BinaryOp op, const VARIANT& left, const VARIANT& right, Value& result) {
    std::int64_t a = 0;
    std::int64_t b = 0;
    bool shortA = false;
    bool shortB = false;
    const HRESULT converted = WholeOperands(left, right, &a, &b, &shortA, &shortB);
    if (FAILED(converted)) {
        return converted;
    }
    if (b == 0) {
        return ScodeOfNumber(kDivisionByZero);
    }
    const std::int64_t value = op == BinaryOp::kIntDivide ? a / b : a % b;
    if (value > std::numeric_limits<LONG>::max()) {
        return ScodeOfNumber(kOverflow);
    }
    MakeWhole(value, shortA && shortB, result);
    return S_OK;
}

HRESULT Power(const VARIANT& left, const VARIANT& right, Value& result) {
    Number a;
    Number b;
    const HRESULT converted = NumbersOf(left, right, &a, &b);
    if (FAILED(converted)) {
        return converted;
    }
    const double value = std::pow(a.AsDouble(), b.AsDouble());
    // A negative base with a fractional exponent gives NaN, and 0 ^ -1 gives infinity; both are
    // invalid calls. Infinity from any other base, as in 10 ^ 400, passes on to MakeDouble and
    // becomes an overflow.
    if (std::isnan(value) || (std::isinf(value) && a.AsDouble() == 0.0)) {
        return ScodeOfNumber(kInvalidProcedureCall);
    }
    return MakeDouble(value, result);
}

// Zero of any convertible type counts as false here, including Empty and the text "0". Null does
// not, so two Nulls in Logic give Null.
bool IsFalseValue(const VARIANT& value) {
    Number number;
    return value.vt != VT_NULL && SUCCEEDED(NumberOf(value, &number)) && number.AsDouble() == 0.0;
}

// Only a Boolean counts: Null Or True is True, while Null Or -1 stays Null.
bool IsTrueValue(const VARIANT& value) {
    return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
}

HRESULT Logic(BinaryOp op, const VARIANT& left, const VARIANT& right, Value& result) {
    if (left.vt == VT_NULL || right.vt == VT_NULL) {
        const VARIANT& other = left.vt == VT_NULL ? right : left;
        // A false operand settles And whatever the Null might be, and it is copied with its own
        // type: Null And 0 is the number 0, not False.
        if (op == BinaryOp::kAnd && IsFalseValue(other)) {
            return LanguageError(result.CopyFrom(other));
        }
        if (op == BinaryOp::kOr && IsTrueValue(other)) {
            return LanguageError(result.CopyFrom(other));
        }
        result = Value::Null();
        return S_OK;
    }
    // Two Booleans stay Boolean. Any other pair works bit by bit, so True And 6 is -1 And 6, which
    // gives 6.
    if (left.vt == VT_BOOL && right.vt == VT_BOOL) {
        const bool a = left.boolVal != VARIANT_FALSE;
        const bool b = right.boolVal != VARIANT_FALSE;
        const bool value = op == BinaryOp::kAnd ? a && b : op == BinaryOp::kOr ? a || b : a != b;
        result = Value::Boolean(value);
        return S_OK;
    }
    std::int64_t a = 0;
    std::int64_t b = 0;
    bool shortA = false;
    bool shortB = false;
    const HRESULT converted = WholeOperands(left, right, &a, &b, &shortA, &shortB);
    if (FAILED(converted)) {
        return converted;
    }
    // The last branch is Xor. For 6 and 3 the three operators give 2, 7 and 5. Sign extension to
    // 64 bits does not disturb the bits, so results stay within the Long range.
    const std::int64_t value = op == BinaryOp::kAnd  ? (a & b)
                               : op == BinaryOp::kOr ? (a | b)
                                                     : (a ^ b);
    MakeWhole(value, shortA && shortB, result);
    return S_OK;
}

// Lists the types NumberOf converts without failing. CompareValues ignores NumberOf's result on
// the strength of this list, so a type added here must be handled there too.
bool IsNumberKind(VARTYPE type) {
    switch (type) {
        case VT_EMPTY:
        case VT_I2:
        case VT_I4:
        case VT_R8:
        case VT_BOOL:
        case VT_DATE:
            return true;
        default:
            return false;
    }
}

int Sign(double difference) {
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Compares by code unit, so case matters and "B" comes before "a". The result is brought to -1, 0
// or 1.
int CompareTexts(std::u16string_view a, std::u16string_view b) {
    const int compared = a.compare(b);
    return compared < 0 ? -1 : compared > 0 ? 1 : 0;
}

HRESULT Identity(const VARIANT& left, const VARIANT& right, Value& result) {
    if (!IsObject(left) || !IsObject(right)) {
        return ScodeOfNumber(kObjectRequired);
    }
    auto identityOf = [](const VARIANT& value) -> IUnknown* {
        // Nothing is a null pointer, so Nothing Is Nothing gives True.
        if (value.punkVal == nullptr) {
            return nullptr;
        }
        void* unknown = nullptr;
        // One COM object may show a different address for each interface, but asking it for
        // IUnknown must give the same pointer each time. If it refuses, the pointer at hand is
        // used.
        if (FAILED(value.punkVal->QueryInterface(IID_IUnknown, &unknown))) {
            return value.punkVal;
        }
        // The operand still holds its own reference, so dropping this one does not end the object.
        static_cast<IUnknown*>(unknown)->Release();  // only the address is compared
        return static_cast<IUnknown*>(unknown);
    };
    result = Value::Boolean(identityOf(left) == identityOf(right));
    return S_OK;
}

}  // namespace

// The order is -1, 0 or 1 and has meaning only when the call succeeds and isNull is false. A Null
// operand is not a failure; the caller decides what it means.
HRESULT CompareValues(const VARIANT& left, const VARIANT& right, bool leftIsLiteral,
                      bool rightIsLiteral, int* order, bool* isNull) {
    *isNull = left.vt == VT_NULL || right.vt == VT_NULL;
    if (*isNull) {
        return S_OK;
    }
    if ((left.vt == VT_I2 || left.vt == VT_I4) && (right.vt == VT_I2 || right.vt == VT_I4)) {
        const LONG a = left.vt == VT_I2 ? left.iVal : left.lVal;
        const LONG b = right.vt == VT_I2 ? right.iVal : right.lVal;
        *order = a < b ? -1 : a > b ? 1 : 0;
        return S_OK;
    }
    const bool leftText = left.vt == VT_BSTR;
    const bool rightText = right.vt == VT_BSTR;
    if (leftText && rightText) {
        *order = CompareTexts(TextOf(left), TextOf(right));
        return S_OK;
    }
    // Empty against text is the empty text.
    if ((leftText && right.vt == VT_EMPTY) || (rightText && left.vt == VT_EMPTY)) {
        *order = CompareTexts(leftText ? TextOf(left) : u"", rightText ? TextOf(right) : u"");
        return S_OK;
    }
    // Empty counts as 0 and True as -1, so True < 0 holds.
    if (IsNumberKind(left.vt) && IsNumberKind(right.vt)) {
        Number a;
        Number b;
        NumberOf(left, &a);
        NumberOf(right, &b);
        *order = Sign(a.AsDouble() - b.AsDouble());
        return S_OK;
    }
    // Text against a number depends on which side is written as a literal in the script, hence the
    // two flags.
    if ((leftText && IsNumberKind(right.vt)) || (rightText && IsNumberKind(left.vt))) {
        const bool textIsLiteral = leftText ? leftIsLiteral : rightIsLiteral;
        const bool numberIsLiteral = leftText ? rightIsLiteral : leftIsLiteral;
        // Tested first, so the number decides when both sides are literals. A variable holding
        // "10.0" equals the literal 10, and a text that is no number fails with its conversion
        // error.
        if (numberIsLiteral) {
            // Read the text as a number.
            double a = 0.0;
            double b = 0.0;
            HRESULT converted = ToDouble(left, &a);
            if (SUCCEEDED(converted)) {
                converted = ToDouble(right, &b);
            }
            if (FAILED(converted)) {
                return converted;
            }
            *order = Sign(a - b);
            return S_OK;
        }
        // Here the text decides: a variable holding 10 does not equal the literal "10.0", because
        // "10" and "10.0" differ as texts.
        if (textIsLiteral) {
            // Read the number as text.
            std::u16string a;
            std::u16string b;
            HRESULT converted = ToText(left, &a);
            if (SUCCEEDED(converted)) {
                converted = ToText(right, &b);
            }
            if (FAILED(converted)) {
                return converted;
            }
            *order = CompareTexts(a, b);
            return S_OK;
        }
        *order = leftText ? 1 : -1;  // a number is less than a text
        return S_OK;
    }
    // What is left, such as an object or an array on either side, cannot be ordered.
    return ScodeOfNumber(kTypeMismatch);
}

HRESULT ApplyBinary(BinaryOp op, const VARIANT& left, const VARIANT& right, bool leftIsLiteral,
                    bool rightIsLiteral, Value& result) {
    const bool arithmetic = op == BinaryOp::kAdd || op == BinaryOp::kSubtract ||
                            op == BinaryOp::kMultiply || op == BinaryOp::kDivide ||
                            op == BinaryOp::kIntDivide || op == BinaryOp::kMod ||
                            op == BinaryOp::kPower;
    // Comes before any check of the operands, so Null / 0 is Null and not a division by zero.
    // Joining, logic and Is are left out because their own functions decide what Null does.
    if (arithmetic && (left.vt == VT_NULL || right.vt == VT_NULL)) {
        result = Value::Null();
        return S_OK;
    }
    switch (op) {
        case BinaryOp::kAdd:
        case BinaryOp::kSubtract:
        case BinaryOp::kMultiply:
            return Arithmetic(op, left, right, result);
        case BinaryOp::kDivide:
            return Divide(left, right, result);
        case BinaryOp::kIntDivide:
        case BinaryOp::kMod:
            return WholeDivision(op, left, right, result);
        case BinaryOp::kPower:
            return Power(left, right, result);
        case BinaryOp::kConcat:
            return Concatenate(left, right, result);
        case BinaryOp::kIs:
            return Identity(left, right, result);
        case BinaryOp::kAnd:
        case BinaryOp::kOr:
        case BinaryOp::kXor:
            return Logic(op, left, right, result);
        // The six comparisons leave the switch here and go on below.
        default:
            break;
    }
    int order = 0;
    bool isNull = false;
    const HRESULT compared =
        CompareValues(left, right, leftIsLiteral, rightIsLiteral, &order, &isNull);
    if (FAILED(compared)) {
        return compared;
    }
    // A comparison with Null is neither True nor False but Null, even Null = Null.
    if (isNull) {
        result = Value::Null();
        return S_OK;
    }
    bool value = false;
    switch (op) {
        case BinaryOp::kEqual:
            value = order == 0;
            break;
        case BinaryOp::kNotEqual:
            value = order != 0;
            break;
        case BinaryOp::kLess:
            value = order < 0;
            break;
        case BinaryOp::kGreater:
            value = order > 0;
            break;
        case BinaryOp::kLessEqual:
            value = order <= 0;
            break;
        // Stands for >=. An operator added without a case in the first switch would also end up
        // here.
        default:
            value = order >= 0;
            break;
    }
    result = Value::Boolean(value);
    return S_OK;
}

HRESULT ApplyUnary(UnaryOp op, const VARIANT& operand, Value& result) {
    // Covers all three unary operators, so Not Null is Null as well.
    if (operand.vt == VT_NULL) {
        result = Value::Null();
        return S_OK;
    }
    // Plus copies its operand without converting it: +"5" is still text.
    if (op == UnaryOp::kPlus) {
        return LanguageError(result.CopyFrom(operand));
    }
    if (op == UnaryOp::kNot) {
        // A Boolean is flipped as such; anything else has its bits inverted, so Not 5 is -6.
        if (operand.vt == VT_BOOL) {
            result = Value::Boolean(operand.boolVal == VARIANT_FALSE);
            return S_OK;
        }
        std::int64_t whole = 0;
        bool isShort = false;
        const HRESULT converted = WholeOperand(operand, &whole, &isShort);
        if (FAILED(converted)) {
            return converted;
        }
        MakeWhole(~whole, isShort, result);
        return S_OK;
    }
    Number number;
    const HRESULT converted = NumberOf(operand, &number);
    if (FAILED(converted)) {
        return converted;
    }
    switch (number.kind) {
        case Kind::kShort:
            // Negating the Integer -32768 gives 32768, which MakeWhole turns into a Long; in the
            // same way the Long -2147483648 becomes a Double.
            MakeWhole(-number.whole, true, result);
            return S_OK;
        case Kind::kLong:
            MakeWhole(-number.whole, false, result);
            return S_OK;
        case Kind::kDate:
            // A negated date remains a Date and can fail the range check, since the bounds are not
            // symmetric around zero.
            return MakeDate(-number.real, result);
        default:
            // Texts arrive here as Double, so -"5" is -5.0.
            return MakeDouble(-number.real, result);
    }
}

}  // namespace platform::vbscript
