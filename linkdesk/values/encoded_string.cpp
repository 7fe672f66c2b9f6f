// The encoded string form, the older logon-script record, and the encoded string option.
#include "linkdesk/values/encoded_string.h"

#include <string.h>

#include "foundation/basic_buffer.h"
#include "linkdesk/values/profile_capi_string.h"
#include "linkdesk/values/random_source.h"
#include "linkdesk/values/secret_bytes.h"
#include "platform/errors.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Converts text to and from a hexadecimal form hidden with a stored pad, reads the older
// logon-script record, and runs the string option kept in that form. Encoding goes from ToAnsi to
// EncodeXorBytes. DecodeProfileString and DecodeSimpleScript both go through DecodeXorBytes and
// rely on the two zero bytes it appends. YProfileEncodedString loads through LoadEncodedSecret,
// and its two flags carry what loading found to the next Save.
constexpr unsigned kPadDigits = 8;
constexpr char16_t kWideScriptSuffix = u'u';

// An index past the count yields 0, which fills in missing digits. Digits within the count must
// have been checked beforehand, because HexDigitValue is negative for other characters.
int DigitOrZero(const char16_t* digits, unsigned count, unsigned index) {
    return index < count ? HexDigitValue(digits[index]) : 0;
}

// The ANSI bytes of a text, or false when the code page cannot hold every character.
bool ToAnsi(const char16_t* text, int units, YString& bytes) {
    // Empty text is accepted here because the conversion below reports a size of 0 for it, which
    // would read as a failure.
    if (units == 0) {
        return true;
    }
    const UINT codePage = GetACP();
    BOOL usedDefault = FALSE;
    // WideCharToMultiByte does not accept this pointer for UTF-8, so there usedDefault stays FALSE
    // and the comparison after converting back has to catch a loss.
    BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, units, nullptr, 0,
                                         nullptr, usedDefaultOut);
    if (size <= 0) {
        return false;
    }
    YString converted("", 0, true);
    char* out = converted.GetBuffer(size);
    const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, units, out, size,
                                            nullptr, usedDefaultOut);
    converted.ReleaseBuffer(written > 0 ? written : 0);
    if (written != size || usedDefault) {
        return false;
    }
    // A character that went out as "?" without being one was not representable.
    const std::u16string back = ToUtf16(std::string_view(converted, converted.GetLength()));
    if (back != std::u16string_view(text, static_cast<std::size_t>(units))) {
        return false;
    }
    bytes = converted;
    return true;
}

// Reads a zero-terminated string of the record at `position`, ending at the record's end
// when the terminator is missing; moves the position past it.
YUnicodeString ReadRecordString(const BYTE* record, std::size_t length, std::size_t& position,
                                bool wide) {
    YUnicodeString text(u"", 0, true);
    if (wide) {
        // Needs two whole bytes, low byte first: 41 00 becomes "A".
        while (position + 1 < length) {
            const char16_t unit =
                static_cast<char16_t>(record[position] | (record[position + 1] << 8));
            position += 2;
            if (unit == 0) {
                return text;
            }
            text += unit;
        }
        // Skips a lone last byte too; without this the position would stay below the length and
        // the loop in DecodeSimpleScript would not end.
        position = length;
        return text;
    }
    const std::size_t start = position;
    while (position < length && record[position] != 0) {
        ++position;
    }
    const YString narrow(reinterpret_cast<const char*>(record + start),
                         static_cast<int>(position - start), true);
    position = position < length ? position + 1 : length;
    text = YUnicodeString(narrow);
    return text;
}

}  // namespace

YUnicodeString EncodeXorBytes(IBuffer* bytes) {
    if (bytes == nullptr || bytes->GetLength() == 0) {
        return YUnicodeString();
    }
    const DWORD m = bytes->GetLength();
    WipedBytes form(4 + static_cast<std::size_t>(m));
    if (!GetLibraryRandomSource()->GenerateRandom(form.data(), 4)) {
        return YUnicodeString();
    }
    const BYTE* data = bytes->GetData();
    for (DWORD i = 0; i < m; ++i) {
        // The pad sits in the first four bytes and writing starts after it, so it stays intact.
        // Pad 01 02 03 04 with data 41 42 gives 40 40, hence "010203044040".
        form[4 + i] = static_cast<BYTE>(data[i] ^ form[i % 4]);
    }
    return HexText(u"", form.data(), form.size(), false);
}

bool DecodeXorBytes(const char16_t* digits, unsigned count, IBuffer* out) {
    // A null buffer is accepted only for a count of 0, where there is nothing to write.
    if (count == 0) {
        return out == nullptr || out->SetLength(0);
    }
    if (digits == nullptr || out == nullptr) {
        return false;
    }
    // All characters are checked before the buffer is touched, so a damaged form leaves its
    // contents as they were.
    for (unsigned i = 0; i < count; ++i) {
        if (HexDigitValue(digits[i]) < 0) {
            return false;
        }
    }
    BYTE pad[4];
    // A short form is filled with zeros: "1a2" gives the pad 1a 20 00 00 and no data.
    for (unsigned k = 0; k < 4; ++k) {
        pad[k] = static_cast<BYTE>(16 * DigitOrZero(digits, count, 2 * k) +
                                   DigitOrZero(digits, count, 2 * k + 1));
    }
    // Rounds up so that an odd last digit still makes a byte: 11 characters give (3 + 1) / 2 = 2.
    // The comparison keeps the unsigned subtraction from wrapping for short forms.
    const unsigned dataBytes = count > kPadDigits ? (count - kPadDigits + 1) / 2 : 0;
    BYTE* appended = out->Append(nullptr, dataBytes + 2, 0);
    if (appended == nullptr) {
        return false;
    }
    for (unsigned j = 0; j < dataBytes; ++j) {
        const unsigned i = kPadDigits + 2 * j;
        const int value = 16 * DigitOrZero(digits, count, i) + DigitOrZero(digits, count, i + 1);
        appended[j] = static_cast<BYTE>(value ^ pad[j % 4]);
    }
    // Two zeros end the data as either an ANSI or a UTF-16 string, and the strlen in
    // DecodeProfileString depends on them.
    appended[dataBytes] = 0;
    appended[dataBytes + 1] = 0;
    // Unlike a plain memset, this clearing is not optimized away although the pad is not read
    // again.
    explicit_bzero(pad, sizeof pad);
    return true;
}

YUnicodeString EncodeProfileString(const char16_t* text, IReportMessageParams* report) {
    const YUnicodeString wide(text, -1, true);
    YString bytes("", 0, true);
    if (!ToAnsi(wide, wide.GetLength(), bytes)) {
        if (report != nullptr) {
            report->Reset(ERROR_NO_UNICODE_TRANSLATION);
        }
        return YUnicodeString();
    }
    YUnknownPointer<YBasicBuffer> buffer(
        new YBasicBuffer(static_cast<const char*>(bytes), static_cast<DWORD>(bytes.GetLength()),
                         true),
        true);
    return EncodeXorBytes(buffer.Get());
}

YUnicodeString DecodeProfileString(const char16_t* stored, bool* decoded) {
    if (decoded != nullptr) {
        *decoded = true;
    }
    YUnicodeString text(u"", 0, true);
    const YUnicodeString form(stored);
    if (form.IsEmpty()) {
        return text;
    }
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(1024, true), true);
    if (!DecodeXorBytes(form, static_cast<unsigned>(form.GetLength()), buffer.Get())) {
        if (decoded != nullptr) {
            *decoded = false;
        }
        return text;
    }
    const char* bytes = reinterpret_cast<const char*>(buffer->GetData());
    // A form of only the eight pad digits has no data, so strlen stops at the appended zero and
    // the text is empty with decoded still true.
    text = YUnicodeString(YString(bytes, static_cast<int>(strlen(bytes)), true));
    return text;
}

SecretRead LoadEncodedSecret(const YUnicodeString& name, const YUnicodeString& stored) {
    return LoadSecretOption(name, stored, [](const YUnicodeString& older, bool* decoded) {
        return DecodeProfileString(older, decoded);
    });
}

void DecodeSimpleScript(const YUnicodeString& text, int* flags, YStringArray* expects,
                        YStringArray* sends) {
    expects->RemoveAll();
    sends->RemoveAll();
    *flags = 0;
    if (text.IsEmpty()) {
        return;
    }
    const bool wide = text.GetAt(text.GetLength() - 1) == kWideScriptSuffix;
    // Leaves the suffix out of the count, as DecodeXorBytes would reject it as a non-digit.
    const unsigned count = static_cast<unsigned>(text.GetLength() - (wide ? 1 : 0));
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(1024, true), true);
    // A text of just "u" has a count of 0, for which DecodeXorBytes succeeds without appending its
    // zeros; the subtraction of 2 below would then wrap.
    if (count == 0 || !DecodeXorBytes(text, count, buffer.Get())) {
        return;
    }
    const std::size_t length = buffer->GetLength() - 2;
    const BYTE* record = buffer->GetData();
    if (length == 0) {
        return;
    }
    *flags = record[0];
    std::size_t position = 1;
    // Every pass adds to both lists, so they stay equal in length, and a record ending after an
    // expected text gets an empty reply. The ANSI bytes 01 "a" 00 "b" give flags 1, expect "a",
    // send "b".
    while (position < length) {
        expects->Add(ReadRecordString(record, length, position, wide));
        sends->Add(ReadRecordString(record, length, position, wide));
    }
}

bool YProfileEncodedString::Init(YProfileKey* key, const char16_t* name,
                                 const char16_t* defaultText) {
    // Both flags are cleared first, so a repeated Init does not keep findings about an earlier
    // stored value.
    undecodable_ = false;
    encodedForm_ = false;
    return InitSecretOption(
        *this, value_, previous_, key, name, defaultText, [this](const YUnicodeString& stored) {
            const SecretRead read = LoadEncodedSecret(GetName(), stored);
            value_ = read.text;
            undecodable_ = read.undecodable;
            // Set only for a non-empty value that decoded from the older form; a sealed, damaged
            // or empty one leaves nothing to convert.
            encodedForm_ = !read.sealed && !read.undecodable && !stored.IsEmpty();
        });
}

bool YProfileEncodedString::Save(YProfileKey* key, bool force) {
    YUnicodeString stored;
    // The older form counts as a change even when the text is the same, which is how it gets
    // replaced by the sealed one.
    const SecretSave result = SaveSecretOption(
        *this, key, value_, value_ != previous_ || encodedForm_, force, undecodable_, stored);
    // A save that did not reach the store keeps previous_, so a changed value still differs and
    // the next Save tries again.
    if (SecretSaveReachedStore(result)) {
        previous_ = value_;
    }
    // Cleared only after an actual write, so the conversion stays due until the sealed form has
    // replaced the old one.
    if (result == SecretSave::kWritten) {
        encodedForm_ = false;
    }
    return SecretSaveSucceeded(result);
}
