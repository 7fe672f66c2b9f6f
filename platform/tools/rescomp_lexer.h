// The resource compiler's lexer: names, numbers, texts (as the bodies of u"..." literals)
// and punctuation marks, with the line each starts on; comments are skipped.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "utf16_literal.h"

namespace rescomp {

// The kind decides which fields count: number for Number, raw and text for Text, text alone for
// Name and Punct. End carries only its line.
struct Token {
    enum class Kind { Name, Number, Text, Punct, End };
    Kind kind = Kind::End;
    std::string text;  // a name, a punctuation mark, or a literal body (u"..." escaped)
    std::string raw;   // a text as written, escapes resolved (UTF-8): file names
    std::int64_t number = 0;
    int line = 0;
};

struct Failure {
    int line;
    std::string message;
};

// Works on demand: each Next call skips blanks and comments, then reads one token. None is kept,
// so a caller that looks ahead must hold it.
class Lexer {
public:
    explicit Lexer(const std::string& source) : source_(source) {}

    // The next token; a directive's '#' is a mark of its own, followed by its words.
    bool Next(Token& token, Failure& failure) {
        SkipBlanks();
        // Clears what the caller's token held before; ReadText relies on this, since it appends to
        // token.text.
        token = Token{};
        token.line = line_;
        if (position_ >= source_.size()) {
            // The end is a success with the default kind End, and further calls return it again.
            return true;
        }
        const char c = source_[position_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = position_;
            while (
                end < source_.size() &&
                (std::isalnum(static_cast<unsigned char>(source_[end])) || source_[end] == '_')) {
                ++end;
            }
            token.kind = Token::Kind::Name;
            token.text = source_.substr(position_, end - position_);
            position_ = end;
            return true;
        }
        // A minus belongs to the number only when a digit follows directly: "-5" is one token, "-
        // 5" a mark and a number.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '-' && position_ + 1 < source_.size() &&
             std::isdigit(static_cast<unsigned char>(source_[position_ + 1])))) {
            std::size_t used = 0;
            try {
                // Base 0 lets the prefix choose the radix, so 0x10 gives 16, and `used` tells how
                // many characters the number took. A value beyond 64 bits throws and becomes the
                // failure below.
                token.number = std::stoll(source_.substr(position_), &used, 0);
            } catch (const std::exception&) {
                failure = {line_, "bad number"};
                return false;
            }
            position_ += used;
            while (position_ < source_.size() &&
                   (source_[position_] == 'L' || source_[position_] == 'l')) {
                ++position_;  // the long suffix
            }
            token.kind = Token::Kind::Number;
            return true;
        }
        if (c == '"') {
            return ReadText(token, failure);
        }
        token.kind = Token::Kind::Punct;
        token.text = std::string(1, c);
        ++position_;
        return true;
    }

private:
    void SkipBlanks() {
        while (position_ < source_.size()) {
            const char c = source_[position_];
            if (c == '\n') {
                ++line_;
                ++position_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++position_;
            } else if (source_.compare(position_, 2, "//") == 0) {
                // Stops at the newline rather than after it, so the next round counts the line;
                // without one, npos is cut to the end of the source.
                position_ = std::min(source_.find('\n', position_), source_.size());
            } else if (source_.compare(position_, 2, "/*") == 0) {
                const std::size_t end = source_.find("*/", position_ + 2);
                const std::size_t stop = end == std::string::npos ? source_.size() : end + 2;
                // The comment is skipped in one jump, so its line ends are counted here to keep
                // later line numbers right.
                line_ +=
                    static_cast<int>(std::count(source_.begin() + static_cast<long>(position_),
                                                source_.begin() + static_cast<long>(stop), '\n'));
                position_ = stop;
            } else {
                return;
            }
        }
    }

    bool ReadText(Token& token, Failure& failure) {
        std::string raw;
        ++position_;
        for (;;) {
            if (position_ >= source_.size() || source_[position_] == '\n') {
                failure = {line_, "unterminated text"};
                return false;
            }
            const char c = source_[position_++];
            if (c == '"') {
                if (position_ < source_.size() && source_[position_] == '"') {
                    raw += '"';
                    ++position_;
                    continue;
                }
                break;
            }
            if (c == '\\' && position_ < source_.size()) {
                const char escaped = source_[position_++];
                // Other characters after a backslash stand for themselves, which covers the
                // doubled backslash and an escaped quote.
                raw += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                continue;
            }
            raw += c;
        }
        std::u32string decoded;
        if (!tools::DecodeUtf8(raw, decoded)) {
            failure = {line_, "invalid UTF-8"};
            return false;
        }
        token.kind = Token::Kind::Text;
        // raw stays plain UTF-8 because ParseImage opens it as a file name; text gets the escaped
        // literal form.
        token.raw = raw;
        tools::AppendLiteral(decoded, token.text);
        return true;
    }

    // A reference, not a copy: the source string must outlive the lexer.
    const std::string& source_;
    std::size_t position_ = 0;
    int line_ = 1;
};

}  // namespace rescomp
