// TextStream over a file's text.
#include "platform/scripting/runtime_text_stream.h"

#include <fstream>

#include "platform/automation/counted_interfaces.h"
#include "platform/automation/type_info_binding.h"
#include "platform/automation/variant.h"
#include "platform/scripting/runtime_objects.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr IID kTextStreamIid = {
    0x5B02E71A, 0x2C84, 0x4D3F, {0xA1, 0x6E, 0x30, 0x9B, 0x47, 0x2F, 0x81, 0x0C}};

// A reading stream works on text already in memory and moves position_ through it; a writing or
// appending stream uses path_ and opens the file anew for each write. The mode is fixed at
// construction, so one stream never does both.
class TextStream final : public TableDispatch<TextStream, IDispatch> {
public:
    TextStream(TextStreamMode mode, bool unicode, std::u16string text, std::string path)
        : TableDispatch(Table()),
          mode_(mode),
          unicode_(unicode),
          text_(std::move(text)),
          path_(std::move(path)) {}

    // Returns the text up to the next line end and moves past that line end. In "ab\r\ncd" the
    // first call returns "ab" and moves position_ from 0 to 4; the second returns "cd" and reaches
    // the end. A line end that closes the text does not produce a further empty line.
    HRESULT ReadLine(BSTR* line) {
        if (!Readable()) {
            return RaiseRuntimeError(kRuntimeBadFileMode);
        }
        if (position_ >= text_.size()) {
            return RaiseRuntimeError(kRuntimeInputPastEnd);
        }
        std::size_t end = text_.find_first_of(u"\r\n", position_);
        // The last line may have no line end; it then runs to the end of the text.
        if (end == std::u16string::npos) {
            end = text_.size();
        }
        *line = NewRuntimeText(std::u16string_view{text_}.substr(position_, end - position_));
        position_ = end;
        if (position_ < text_.size()) {
            // CR LF counts as one line end; taking just the CR would make the LF look like an
            // extra empty line. For a lone CR at the very end, compare sees one character, finds
            // no match and the step is 1.
            position_ += text_.compare(position_, 2, u"\r\n") == 0 ? 2 : 1;
        }
        return S_OK;
    }
    // Returns what is left after earlier reads, with line ends unchanged. An empty file therefore
    // fails with error 62 on the first call, so scripts should ask AtEndOfStream first.
    HRESULT ReadAll(BSTR* all) {
        if (!Readable()) {
            return RaiseRuntimeError(kRuntimeBadFileMode);
        }
        if (position_ >= text_.size()) {
            return RaiseRuntimeError(kRuntimeInputPastEnd);
        }
        *all = NewRuntimeText(std::u16string_view{text_}.substr(position_));
        position_ = text_.size();
        return S_OK;
    }
    HRESULT get_AtEndOfStream(VARIANT_BOOL* atEnd) {
        if (!Readable()) {
            return RaiseRuntimeError(kRuntimeBadFileMode);
        }
        *atEnd = position_ >= text_.size() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT Write(BSTR text) { return Append(text != nullptr ? text : u""); }
    HRESULT WriteLine(VARIANT text) {
        std::u16string line;
        // An omitted optional argument arrives as VT_ERROR. It and Empty write just the line end.
        if (text.vt != VT_ERROR && text.vt != VT_EMPTY) {
            VARIANT converted;
            VariantInit(&converted);
            // VARIANT_ALPHABOOL turns a Boolean into a word such as True instead of -1. A value
            // that cannot be converted leaves the line empty.
            if (SUCCEEDED(VariantChangeType(&converted, &text, VARIANT_ALPHABOOL, VT_BSTR))) {
                line = converted.bstrVal != nullptr ? converted.bstrVal : u"";
            }
            VariantClear(&converted);
        }
        return Append(line + u"\r\n");
    }
    // There is no open file handle to release, so closing only sets the flag. Later reads and
    // writes fail with error 54, while closing again succeeds.
    HRESULT Close() {
        closed_ = true;
        return S_OK;
    }

private:
    ~TextStream() override = default;

    static DispInterfaceDesc Table() {
        return {kTextStreamIid,
                u"TextStream",
                {
                    DispMethod<&TextStream::ReadLine>(1, u"ReadLine"),
                    DispMethod<&TextStream::ReadAll>(2, u"ReadAll"),
                    DispPropertyGet<&TextStream::get_AtEndOfStream>(3, u"AtEndOfStream"),
                    DispMethod<&TextStream::Write>(4, u"Write", u"text"),
                    DispMethod<&TextStream::WriteLine>(5, u"WriteLine", Optional(u"text")),
                    DispMethod<&TextStream::Close>(6, u"Close"),
                }};
    }

    bool Readable() const { return !closed_ && mode_ == TextStreamMode::kReading; }

    // Both write methods end here. Each call opens and closes the file, so nothing stays buffered
    // in the stream object between calls.
    HRESULT Append(const std::u16string& text) {
        if (closed_ || mode_ == TextStreamMode::kReading) {
            return RaiseRuntimeError(kRuntimeBadFileMode);
        }
        // Binary mode keeps CR LF as given, and append mode places the text after whatever the
        // file already holds.
        std::ofstream file(path_, std::ios::binary | std::ios::app);
        if (unicode_) {
            // Writes the low byte first: U+20AC goes out as AC 20. No byte-order mark is added
            // here, since this runs once per write and would scatter marks through the file.
            for (const char16_t unit : text) {
                file.put(static_cast<char>(unit & 0xFF));
                file.put(static_cast<char>(unit >> 8));
            }
        } else {
            file << FromUtf16(text, CP_ACP);
        }
        return file.good() ? S_OK : RaiseRuntimeError(kRuntimeBadFileMode);
    }

    const TextStreamMode mode_;
    const bool unicode_;
    const std::u16string text_;
    const std::string path_;
    // Index in UTF-16 units of the next character to read; it never exceeds text_.size(), which
    // substr relies on.
    std::size_t position_ = 0;
    bool closed_ = false;
};

}  // namespace

IDispatch* CreateTextStream(TextStreamMode mode, bool unicode, std::u16string text,
                            std::string path) {
    return new TextStream(mode, unicode, std::move(text), std::move(path));
}

}  // namespace platform
