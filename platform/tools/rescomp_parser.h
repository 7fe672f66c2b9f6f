// The resource compiler's parser: a script's statements into its records (the menu and
// accelerator statements are in rescomp_menus.h, the images in rescomp_images.h).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rescomp_lexer.h"
#include "rescomp_script.h"

namespace rescomp {

// Turns a script's source into Script records by recursive descent with one token of lookahead.
// Parse loads the first token and hands each top-level statement to the method for its keyword;
// those methods read on from token_ and leave it on the first token after what they took. The
// first error ends the parse: it is written through failure_, and false travels up through the
// callers. Symbols from #define gather in symbols_ as the script is read, so a name must be
// defined above its first use.
class Parser {
public:
    // `folder` is the script's folder, where the files it names are found.
    Parser(const std::string& source, std::string folder)
        : lexer_(source), folder_(std::move(folder)) {}

    // True for a source without statements too. On false the script still holds the records of the
    // statements before the error, so use it only after true. Nothing here rewinds lexer_, so a
    // Parser serves for one call.
    bool Parse(Script& script, Failure& failure) {
        script_ = &script;
        failure_ = &failure;
        if (!Advance()) {
            return false;
        }
        while (token_.kind != Token::Kind::End) {
            if (!ParseTopLevel()) {
                return false;
            }
        }
        return true;
    }

private:
    // Overwrites token_, so a caller that needs the old token's text or line copies it first, as
    // ParseDirective does with the name.
    bool Advance() { return lexer_.Next(token_, *failure_); }
    // Returns false so that a caller can report and leave in one statement. The line is that of
    // the current token; code that has already read past the faulty entry fills *failure_ itself,
    // as ParseAccelerators does.
    bool Fail(const std::string& message) {
        *failure_ = {token_.line, message};
        return false;
    }
    // The kind is compared as well, so a quoted "END" is text and does not close a block.
    bool IsName(const char* name) const {
        return token_.kind == Token::Kind::Name && token_.text == name;
    }
    bool IsPunct(const char* mark) const {
        return token_.kind == Token::Kind::Punct && token_.text == mark;
    }
    // Steps past the mark when it is there; otherwise token_ stays put and the error names the
    // mark.
    bool Expect(const char* mark) {
        if (!IsPunct(mark)) {
            return Fail(std::string("expected '") + mark + "'");
        }
        return Advance();
    }
    bool IsBegin() const { return IsName("BEGIN") || IsPunct("{"); }
    // The end of a block, not of the source. If the source runs out inside a block this stays
    // false, and the loop's next statement or expression fails on the End token instead of looping
    // on.
    bool IsEnd() const { return IsName("END") || IsPunct("}"); }

    // A number, a symbol, or several joined with '|' (NOT removes bits).
    bool Expression(std::int64_t& value, std::int64_t* removed = nullptr) {
        // Drops what the caller's variable held, so a default is replaced, not extended: STYLE
        // WS_POPUP turns a dialog's default 0x80880000 into 0x80000000.
        value = 0;
        for (;;) {
            bool negate = false;
            // NOT covers just the term after it. WS_BORDER | NOT WS_VISIBLE gives value 0x00800000
            // and removed 0x10000000; clearing the removed bits is left to the caller.
            if (IsName("NOT")) {
                negate = true;
                if (!Advance()) {
                    return false;
                }
            }
            std::int64_t term = 0;
            if (token_.kind == Token::Kind::Number) {
                term = token_.number;
            } else if (token_.kind == Token::Kind::Name) {
                // The script's own symbols come first, but ParseDirective refuses a name found in
                // either map, so the order does not choose between two values.
                auto known = symbols_.find(token_.text);
                if (known == symbols_.end()) {
                    auto builtIn = KnownSymbols().find(token_.text);
                    if (builtIn == KnownSymbols().end()) {
                        return Fail("unknown symbol '" + token_.text + "'");
                    }
                    term = builtIn->second;
                } else {
                    term = known->second;
                }
            } else {
                return Fail("expected a number or a symbol");
            }
            if (negate) {
                if (removed != nullptr) {
                    *removed |= term;
                }
            } else {
                value |= term;
            }
            if (!Advance()) {
                return false;
            }
            // Anything but '|' ends the expression and stays in token_ for the caller, which is
            // how the numbers in a list are parted by Comma.
            if (!IsPunct("|")) {
                return true;
            }
            if (!Advance()) {
                return false;
            }
        }
    }

    bool Comma() { return Expect(","); }

    // Adds the flags of the options named after commas ("`what` option" names them in an
    // error), up to the first token that is not a comma.
    bool OptionFlags(const std::map<std::string, std::int64_t>& options, const char* what,
                     std::int64_t& flags) {
        // The flags are added to those already set: ", GRAYED, CHECKED" on a menu item gives 0x1 |
        // 0x8 = 0x9. A comma must be followed by an option, so a trailing one is an error.
        while (IsPunct(",")) {
            if (!Advance()) {
                return false;
            }
            auto option = options.find(token_.text);
            if (token_.kind != Token::Kind::Name || option == options.end()) {
                return Fail(std::string("unknown ") + what + " option '" + token_.text + "'");
            }
            flags |= option->second;
            if (!Advance()) {
                return false;
            }
        }
        return true;
    }

    bool ParseTopLevel() {
        if (IsPunct("#")) {
            return ParseDirective();
        }
        if (IsName("STRINGTABLE")) {
            return ParseStringTable();
        }
        // The remaining statements put the id before the keyword, so it has to be read before the
        // kind of statement is known.
        std::int64_t id = 0;
        if (!Expression(id)) {
            return false;
        }
        if (IsName("DIALOG") || IsName("DIALOGEX")) {
            return ParseDialog(id);
        }
        if (IsName("MENU") || IsName("MENUEX")) {
            return ParseMenu(id);
        }
        if (IsName("ACCELERATORS")) {
            return ParseAccelerators(id);
        }
        if (IsName("ICON") || IsName("CURSOR") || IsName("BITMAP")) {
            return ParseImage(id);
        }
        return Fail(
            "expected DIALOG, DIALOGEX, MENU, ACCELERATORS, ICON, CURSOR, BITMAP or STRINGTABLE");
    }

    bool ParseDirective() {
        // The lexer's tokens do not mark line ends, so the line is kept to see that the value is
        // on it. Without that test, "#define A" above "100 DIALOG" would take 100 as the value of
        // A.
        const int line = token_.line;
        if (!Advance()) {
            return false;
        }
        if (!IsName("define")) {
            return Fail("only #define is supported");
        }
        if (!Advance() || token_.kind != Token::Kind::Name) {
            return Fail("expected a name after #define");
        }
        const std::string name = token_.text;
        // Repeating a definition is refused even with the same value, and so is redefining a
        // platform name such as IDOK.
        if (symbols_.count(name) != 0 || KnownSymbols().count(name) != 0) {
            return Fail("'" + name + "' is defined twice");
        }
        if (!Advance()) {
            return false;
        }
        if (token_.line != line) {
            return Fail("#define " + name + " has no value");
        }
        std::int64_t value = 0;
        if (!Expression(value)) {
            return false;
        }
        // Recorded twice: symbols_ answers lookups by name, while defines keeps the order of the
        // script.
        symbols_[name] = value;
        script_->defines.emplace_back(name, value);
        return true;
    }

    bool ParseStringTable() {
        if (!Advance()) {
            return false;
        }
        while (token_.kind == Token::Kind::Name && !IsBegin()) {
            if (!Advance()) {  // options such as DISCARDABLE
                return false;
            }
        }
        if (!IsBegin()) {
            return Fail("expected BEGIN");
        }
        if (!Advance()) {
            return false;
        }
        while (!IsEnd()) {
            std::int64_t id = 0;
            if (!Expression(id)) {
                return false;
            }
            // The comma is optional: 5 "a" and 5, "a" mean the same.
            if (IsPunct(",") && !Advance()) {
                return false;
            }
            if (token_.kind != Token::Kind::Text) {
                return Fail("expected the string's text");
            }
            // emplace keeps an existing entry and reports false. The map is shared by all
            // STRINGTABLE blocks, so an id must be unique across them, not just within one.
            if (!script_->strings.emplace(id, token_.text).second) {
                return Fail("string " + std::to_string(id) + " is defined twice");
            }
            if (!Advance()) {
                return false;
            }
        }
        return Advance();
    }

    // Skips options up to BEGIN and steps over it.
    bool OpenBlock() {
        // BEGIN is itself a name, so without the second test the loop would swallow it as an
        // option.
        while (token_.kind == Token::Kind::Name && !IsBegin()) {
            if (!Advance()) {
                return false;
            }
        }
        if (!IsBegin()) {
            return Fail("expected BEGIN");
        }
        return Advance();
    }

    // The bodies of this and the next two methods are in rescomp_menus.h, included below the class
    // because they need it complete.
    bool ParseMenu(std::int64_t id);
    // The items up to the END of the block, which it steps over.
    bool ParseMenuItems(std::vector<MenuItem>& items, int depth);
    bool ParseAccelerators(std::int64_t id);
    bool ParseImage(std::int64_t id);

    bool ParseDialog(std::int64_t id) {
        DialogRecord dialog;
        dialog.id = id;
        // The || chain runs left to right and stops at the first failure, whose message is then
        // the one reported.
        if (!Advance() || !Expression(dialog.x) || !Comma() || !Expression(dialog.y) || !Comma() ||
            !Expression(dialog.cx) || !Comma() || !Expression(dialog.cy)) {
            return false;
        }
        while (!IsBegin()) {
            if (!ParseDialogOption(dialog)) {
                return false;
            }
        }
        if (!Advance()) {
            return false;
        }
        while (!IsEnd()) {
            Item item;
            if (!ParseItem(item)) {
                return false;
            }
            dialog.items.push_back(std::move(item));
        }
        // Dialogs are kept in a vector, in script order, so duplicates are found by a scan. It
        // runs after the body is read, so the error carries the line of the closing END.
        for (const DialogRecord& other : script_->dialogs) {
            if (other.id == dialog.id) {
                return Fail("dialog " + std::to_string(id) + " is defined twice");
            }
        }
        script_->dialogs.push_back(std::move(dialog));
        return Advance();
    }

    bool ParseDialogOption(DialogRecord& dialog) {
        const std::string option = token_.text;
        if (token_.kind != Token::Kind::Name || !Advance()) {
            return Fail("expected a dialog option or BEGIN");
        }
        if (option == "STYLE") {
            std::int64_t removed = 0;
            if (!Expression(dialog.style, &removed)) {
                return false;
            }
            // Cleared after all terms are joined, so the place of NOT does not matter: WS_CAPTION
            // | NOT WS_BORDER is 0x00C00000 less 0x00800000, or 0x00400000.
            dialog.style &= ~removed;
            return true;
        }
        if (option == "EXSTYLE") {
            return Expression(dialog.exStyle);
        }
        if (option == "CAPTION") {
            if (token_.kind != Token::Kind::Text) {
                return Fail("expected the caption's text");
            }
            dialog.caption = token_.text;
            return Advance();
        }
        if (option == "FONT") {
            if (!Expression(dialog.pointSize) || !Comma() || token_.kind != Token::Kind::Text) {
                return Fail("expected FONT size, \"face\"");
            }
            dialog.fontFace = token_.text;
            dialog.style |= 0x40;  // DS_SETFONT
            if (!Advance()) {
                return false;
            }
            // These values are dropped, yet each must still be a valid expression.
            std::int64_t ignored = 0;
            while (IsPunct(",")) {  // weight, italic, character set
                if (!Advance() || !Expression(ignored)) {
                    return false;
                }
            }
            return true;
        }
        return Fail("unknown dialog option '" + option + "'");
    }

    // CONTROL gives text, id, class, style, position and an optional extended style. The other
    // statements take their class from ItemKinds and put the position before the style, which is
    // optional there.
    bool ParseItem(Item& item) {
        if (token_.kind != Token::Kind::Name) {
            return Fail("expected a control statement");
        }
        const std::string statement = token_.text;
        if (!Advance()) {
            return false;
        }
        std::int64_t removed = 0;
        // The script's style goes here and not into item.style, because Expression would wipe the
        // default that ItemKinds supplied.
        std::int64_t extra = 0;
        if (statement == "CONTROL") {
            if (token_.kind != Token::Kind::Text) {
                return Fail("expected the control's text");
            }
            item.text = token_.text;
            if (!Advance() || !Comma() || !Expression(item.id) || !Comma()) {
                return false;
            }
            if (token_.kind != Token::Kind::Text) {
                return Fail("expected the control's class");
            }
            item.className = token_.text;
            if (!Advance() || !Comma() || !Expression(extra, &removed) || !Comma() ||
                !Position(item)) {
                return false;
            }
            if (IsPunct(",") && (!Advance() || !Expression(item.exStyle))) {
                return false;
            }
        } else {
            auto kind = ItemKinds().find(statement);
            if (kind == ItemKinds().end()) {
                return Fail("unknown control statement '" + statement + "'");
            }
            item.className = kind->second.className;
            item.style = kind->second.style;
            if (kind->second.hasText) {
                if (token_.kind != Token::Kind::Text) {
                    return Fail("expected the control's text");
                }
                item.text = token_.text;
                if (!Advance() || !Comma()) {
                    return false;
                }
            }
            if (!Expression(item.id) || !Comma() || !Position(item)) {
                return false;
            }
            // With no style given, extra and removed stay 0: a plain PUSHBUTTON ends as 0x00010000
            // | 0x50000000 = 0x50010000, and NOT WS_VISIBLE would make it 0x40010000.
            if (IsPunct(",") && (!Advance() || !Expression(extra, &removed))) {
                return false;
            }
            if (IsPunct(",") && (!Advance() || !Expression(item.exStyle))) {
                return false;
            }
        }
        // WS_CHILD | WS_VISIBLE by default; NOT WS_VISIBLE makes a control that starts hidden.
        item.style = (item.style | 0x40000000 | 0x10000000 | extra) & ~removed;
        return true;
    }

    // Leaves a comma after the last number unread, since it tells ParseItem that a style follows.
    bool Position(Item& item) {
        return Expression(item.x) && Comma() && Expression(item.y) && Comma() &&
               Expression(item.cx) && Comma() && Expression(item.cy);
    }

    Lexer lexer_;
    std::string folder_;
    Token token_;
    // This and failure_ point to the caller's objects and are null until Parse sets them.
    Script* script_ = nullptr;
    Failure* failure_ = nullptr;
    // Holds the script's own definitions only; the platform's names stay in KnownSymbols.
    std::map<std::string, std::int64_t> symbols_;
};

}  // namespace rescomp

#include "rescomp_images.h"
#include "rescomp_menus.h"
