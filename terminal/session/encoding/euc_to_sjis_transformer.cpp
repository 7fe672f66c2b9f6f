// EUC-JP on the connection, Shift-JIS on the screen: the row and cell arithmetic between
// the two forms of JIS X 0208.
#include "terminal/session/encoding/euc_to_sjis_transformer.h"

#include <array>
#include <string>

#include "platform/text.h"
#include "terminal/session/encoding/code_page_characters.h"

using platform::BYTE;

namespace {

// Gathers received EUC-JP bytes with their top bits cleared, and as soon as a sequence is whole,
// Complete works out both its character and its Shift-JIS bytes. GetChar and GetDisplayBytes only
// hand out those stored results, guarded by IsComplete, until ResetInput or an ASCII byte starts
// afresh. Sending runs the row and cell arithmetic backwards in PutBytes, which PutText also uses
// after converting its text to Shift-JIS.
constexpr platform::UINT kShiftJisCodePage = 932;
// The single shifts (top bits cleared) to half-width katakana and to JIS X 0212.
constexpr BYTE kSingleShift2 = 0x0E;
constexpr BYTE kSingleShift3 = 0x0F;
// What a JIS X 0212 character shows as.
constexpr char32_t kGetaMark = 0x3013;

const std::array<char32_t, 256>& ShiftJisByteCharacters() {
    static const std::array<char32_t, 256> characters = DecodeEachByte(kShiftJisCodePage);
    return characters;
}

bool IsJisRowOrCell(BYTE value) {
    return value >= 0x21 && value <= 0x7E;
}

}  // namespace

bool EucToSJisTransformer::SetCodePage(platform::UINT codePage) {
    return codePage == kShiftJisCodePage;
}

bool EucToSJisTransformer::IsComplete() const {
    if (!euc_) {
        return length_ == 1;
    }
    // euc_ is set only together with a stored first byte, so pending_[0] is valid here. 0x8F is
    // held as 0x0F and waits for three bytes in all.
    return length_ == (pending_[0] == kSingleShift3 ? 3 : 2);
}

bool EucToSJisTransformer::PushByte(BYTE byte) {
    if (byte < 0x80) {
        // An ASCII byte is never refused: it overwrites an unfinished sequence, so 0xA4 followed
        // by 'A' gives just 'A'.
        pending_[0] = byte;
        length_ = 1;
        euc_ = false;
        Complete();
        return true;
    }
    if (IsComplete()) {
        return false;
    }
    euc_ = true;
    pending_[length_++] = byte & 0x7F;
    if (IsComplete()) {
        Complete();
    }
    return true;
}

void EucToSJisTransformer::Complete() {
    const std::array<char32_t, 256>& byteCharacters = ShiftJisByteCharacters();
    if (!euc_) {
        sjis_[0] = static_cast<char>(pending_[0]);
        sjisCount_ = 1;
        ch_ = byteCharacters[pending_[0]];
        return;
    }
    const BYTE j1 = pending_[0];
    const BYTE j2 = pending_[1];
    if (j1 == kSingleShift2) {
        // The top bit was cleared on receipt and is put back here: 0x8E 0xB1 is held as 0x0E 0x31
        // and gives the kana byte 0xB1.
        const BYTE kana = j2 | 0x80;
        const bool valid = kana >= 0xA1 && kana <= 0xDF;
        sjis_[0] = valid ? static_cast<char>(kana) : '?';
        sjisCount_ = 1;
        ch_ = valid ? byteCharacters[kana] : 0xFFFD;
        return;
    }
    sjisCount_ = 2;
    if (j1 == kSingleShift3 && IsJisRowOrCell(j2) && IsJisRowOrCell(pending_[2])) {
        ch_ = kGetaMark;
        sjis_[0] = static_cast<char>(0x81);
        sjis_[1] = static_cast<char>(0xAC);
        return;
    }
    // A single shift 3 that gets this far had a bad row or cell, since the good ones returned
    // above.
    if (j1 == kSingleShift3 || !IsJisRowOrCell(j1) || !IsJisRowOrCell(j2)) {
        ch_ = 0xFFFD;
        sjis_[0] = sjis_[1] = '?';
        return;
    }
    // Rows pair up into lead bytes 0x81-0x9F and 0xE0-0xEF; the odd row of a pair takes
    // the second bytes 0x40-0x9E (skipping 0x7F), the even row 0x9F-0xFC.
    const int s1 = (j1 + 1) / 2 + (j1 < 95 ? 112 : 176);
    // EUC 0xA5 0xA2 has j1 = 37 and j2 = 34: s1 = 19 + 112 = 0x83 and, the row being odd, s2 = 34
    // + 31 = 0x41. EUC 0xA4 0xA2 has the even row 36: s1 = 18 + 112 = 0x82 and s2 = 34 + 126 =
    // 0xA0.
    const int s2 = (j1 % 2 == 1) ? (j2 <= 95 ? j2 + 31 : j2 + 32) : j2 + 126;
    sjis_[0] = static_cast<char>(s1);
    sjis_[1] = static_cast<char>(s2);
    ch_ = DecodeOneCharacter(kShiftJisCodePage, std::string_view(sjis_, 2));
}

bool EucToSJisTransformer::GetChar(char32_t& ch) {
    if (!IsComplete()) {
        return false;
    }
    ch = ch_;
    return true;
}

bool EucToSJisTransformer::GetDisplayBytes(char* bytes, int& count) {
    if (!IsComplete()) {
        return false;
    }
    bytes[0] = sjis_[0];
    // sjis_[1] may still hold the second half of an earlier two-byte character.
    bytes[1] = sjisCount_ > 1 ? sjis_[1] : '\0';
    count = sjisCount_;
    return true;
}

void EucToSJisTransformer::ResetInput() {
    length_ = 0;
    euc_ = false;
}

int EucToSJisTransformer::GetPassThroughLimit() const {
    return 0x7F;
}

bool EucToSJisTransformer::PutBytes(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const int c = static_cast<BYTE>(bytes[i]);
        if (platform::IsDBCSLeadByteEx(kShiftJisCodePage, static_cast<BYTE>(c))) {
            if (i + 1 == size) {
                return false;
            }
            const int d = static_cast<BYTE>(bytes[++i]);
            // The inverse of the arithmetic in Complete: 0x83 0x41 gives first = 262 - 224 - 1 =
            // 37 and second = 65 - 31 = 34, sent as 0xA5 0xA2. For lead bytes from 0xE0 up, first
            // exceeds 255 and the mask below drops the excess: 0xE0 0x9F gives 352, which becomes
            // 0x60.
            const int first = (c < 160 ? 2 * c - 96 - 128 : 2 * c - 96) - (d < 159 ? 1 : 0);
            const int second = d > 158 ? d - 126 : (d >= 128 ? d - 32 : d - 31);
            output_ += static_cast<char>((first & 0xFF) | 0x80);
            output_ += static_cast<char>((second & 0xFF) | 0x80);
        } else if (c >= 0xA1 && c <= 0xDF) {
            // A half-width katakana goes after SS2.
            output_ += static_cast<char>(0x8E);
            output_ += static_cast<char>(c);
        } else {
            output_ += static_cast<char>(c);
        }
    }
    return true;
}

bool EucToSJisTransformer::PutText(std::u16string_view text) {
    const std::string bytes = platform::FromUtf16(text, kShiftJisCodePage);
    // Empty text is a success, but no bytes for a text that has characters is taken as a failed
    // conversion.
    if (bytes.empty() && !text.empty()) {
        return false;
    }
    return PutBytes(bytes.data(), bytes.size());
}

std::unique_ptr<IEncodingTransformer> EucToSJisTransformer::Clone() const {
    return std::make_unique<EucToSJisTransformer>(*this);
}
