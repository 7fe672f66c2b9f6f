// Reading menu and toolbar definition files: statements and their arguments, the blocks,
// the items with their commands, pictures, texts and accelerators, and the messages.
#include <array>

#include "platform/drawing/bitmap_files.h"
#include "platform/files.h"
#include "platform/security.h"
#include "platform/text.h"
#include "profile/policies.h"
#include "terminal/frame/bars/menu_resource_data.h"
#include "terminal/frame/bars/menu_toolbar_rep.h"
#include "terminal/frame/frame_messages.h"

namespace {

// Reads a definition file line by line and fills the rep's store of menus, toolbars, popups,
// accelerators and strings. Load opens the file and runs a Reader, whose Next turns a line into a
// classified Statement. Run hands top-level statements to TopLevel, which reads blocks through
// ReadDefinition or ReadTable up to their END. Results go straight into the rep's maps, so an item
// finds only strings and accelerators whose tables stand earlier in the file. Malformed items are
// dropped with a warning, while structural errors set stopped_ and unwind through false returns.
// Reusing a rep for another Load needs Clear first.
enum class StatementKind {
    End,
    Accelerator,
    StringTable,
    Separator,
    Menu,
    Toolbar,
    Popup,
    Font,
    MenuItem,
    ToolbarItem,
    // What a line is when no keyword prefix fits; the quoted rows of the two table blocks arrive
    // as this kind.
    Entry,
};

// The match is a plain, case-sensitive starts_with. The space inside "MENU " and "TOOLBAR " keeps
// those two from claiming MENUITEM and TOOLBARITEM lines, which would otherwise be taken by the
// shorter keyword tested before them.
struct StatementPrefix {
    std::u16string_view prefix;
    StatementKind kind;
    // When false, the rest of the line is ignored and the statement is valid with no arguments.
    bool hasArguments;
};

// In the order they are tested: the first prefix the line begins with decides.
constexpr std::array<StatementPrefix, 10> kStatementPrefixes{{
    {u"END", StatementKind::End, false},
    {u"ACCELERATOR", StatementKind::Accelerator, false},
    {u"STRINGTABLE", StatementKind::StringTable, false},
    {u"SEPARATOR", StatementKind::Separator, false},
    {u"MENU ", StatementKind::Menu, true},
    {u"TOOLBAR ", StatementKind::Toolbar, true},
    {u"POPUPMENU", StatementKind::Popup, true},
    {u"FONT", StatementKind::Font, true},
    {u"MENUITEM", StatementKind::MenuItem, true},
    {u"TOOLBARITEM", StatementKind::ToolbarItem, true},
}};

// The action commands, with what their missing argument is called.
struct ActionCommand {
    std::u16string_view name;
    // Inserted into the missing-argument warning, so the user reads what kind of value the command
    // wants.
    const char16_t* argument;
};
constexpr std::array<ActionCommand, 4> kActionCommands{{
    {u"SEND", u"send string"},
    {u"RUN", u"script file"},
    {u"OPEN_SESSION", u"open session"},
    {u"OPEN_SESSION_TAB", u"open session in tab"},
}};
// Singled out because its argument names a file, which ReadItem checks before it keeps the item.
constexpr std::u16string_view kRunCommand = u"RUN";

// One classified line. When a kind that takes arguments is valid, the arguments vector holds at
// least one element, possibly an empty text, so callers may read arguments[0] without a size
// check.
struct Statement {
    StatementKind kind = StatementKind::Entry;
    bool valid = true;
    // Tells a bare POPUPMENU from POPUPMENU "", since both leave a single empty string in the
    // arguments.
    bool emptyArguments = false;  // nothing after the keyword
    std::vector<YUnicodeString> arguments;
};

// The maps own their keys, so storing needs this copy; lookups pass a view instead.
std::u16string KeyOf(const YUnicodeString& text) {
    return std::u16string(ToU16View(text));
}

// Splits at the commas outside double quotes; each argument is empty or a quoted text,
// which loses its quotes. False when an argument is neither.
bool SplitArguments(std::u16string_view text, std::vector<YUnicodeString>& arguments) {
    bool quoted = false;
    std::size_t start = 0;
    bool valid = true;
    // The index runs one past the end so that the last argument is closed like the others. Empty
    // text therefore gives one empty argument, and a trailing comma gives an extra empty one: "A",
    // ,"B,C" splits into A, an empty text and B,C.
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index < text.size()) {
            if (text[index] == u'"') {
                quoted = !quoted;
            }
            // While a quote is open, commas belong to the text. A quote left open swallows the
            // rest of the line, and that last piece then fails the closing-quote test below.
            if (quoted || text[index] != u',') {
                continue;
            }
        }
        YUnicodeString argument = TrimmedDefinitionText(text.substr(start, index - start));
        const int length = argument.GetLength();
        if (length > 0) {
            // The length test comes first because a lone quote mark is both the first and the last
            // character and would pass the other two tests.
            if (length < 2 || argument[0] != u'"' || argument[length - 1] != u'"') {
                // The splitting continues after a bad argument; only the result tells the caller
                // not to use the list.
                valid = false;
            } else {
                argument = argument.Mid(1, length - 2);
            }
        }
        arguments.push_back(argument);
        start = index + 1;
    }
    return valid;
}

// Expects a line already trimmed by Next. A line without a keyword keeps its whole text as
// arguments, so a table row is split from its first quote on.
Statement Classify(std::u16string_view line) {
    Statement statement;
    std::u16string_view argumentText = line;
    for (const StatementPrefix& entry : kStatementPrefixes) {
        if (line.starts_with(entry.prefix)) {
            statement.kind = entry.kind;
            if (!entry.hasArguments) {
                return statement;
            }
            argumentText = line.substr(entry.prefix.size());
            break;
        }
    }
    statement.emptyArguments = TrimmedDefinitionText(argumentText).IsEmpty();
    // The length limit covers the whole line, keyword included. A longer line is not split at all,
    // so its arguments stay empty and must not be indexed.
    statement.valid = line.size() <= YMenuToolbarRep::kMaxLineLength &&
                      SplitArguments(argumentText, statement.arguments);
    return statement;
}

// A definition or a font: an invalid one stops the reading.
bool IsDefinitionOrFont(StatementKind kind) {
    return kind == StatementKind::Menu || kind == StatementKind::Toolbar ||
           kind == StatementKind::Popup || kind == StatementKind::Font;
}

bool IsAbsolutePath(const YUnicodeString& path) {
    return !path.IsEmpty() && path[0] == u'/';
}

}  // namespace

YUnicodeString TrimmedDefinitionText(std::u16string_view text) {
    YUnicodeString trimmed = ToYUnicodeString(text);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed;
}

// One pass over the opened file, filling the store.
class YMenuToolbarTextRep::Reader {
public:
    // Dereferences the rep's command table, so Load must have set it to a non-null table before a
    // Reader is built.
    explicit Reader(YMenuToolbarTextRep& rep) : rep_(rep), table_(*rep.commandTable_) {}

    // Drives the reading and gives the load result. Invalid statements are sorted out here, before
    // TopLevel, which relies on the arguments being present.
    int Run() {
        Statement statement;
        while (Next(statement)) {
            if (!statement.valid) {
                if (!SyntaxError(statement)) {
                    return kFatal;
                }
                continue;
            }
            if (!TopLevel(statement)) {
                return kFatal;
            }
        }
        // Next returns false both at the end of the file and after a stop; only stopped_ tells
        // them apart.
        if (stopped_) {
            return kFatal;
        }
        // A file whose statements were all dropped with warnings ends here as fatal too, because
        // nothing usable reached the store. One font line alone is enough to pass.
        if (rep_.definitions_.empty() && rep_.accelerators_.empty() && rep_.strings_.empty() &&
            rep_.font_.IsEmpty()) {
            Fatal(MNU_E_NO_DEFINITIONS, rep_.fileName_);
            return kFatal;
        }
        return rep_.warned_ ? kWarnings : kLoaded;
    }

private:
    using enum StatementKind;

    // The next statement; false at the end of the file, or with stopped_ set when the file
    // holds too many statements.
    bool Next(Statement& statement) {
        YUnicodeString line;
        while (rep_.file_.ReadLine(line)) {
            // Blank and comment lines count as well, so that Line() matches what an editor shows;
            // the statement limit below counts only real statements.
            ++rep_.lineCount_;
            line.TrimLeft();
            line.TrimRight();
            const std::u16string_view text = ToU16View(line);
            if (text.empty() || text.starts_with(u"//")) {
                continue;
            }
            if (++statements_ > kMaxStatements) {
                return SyntaxFatal();
            }
            statement = Classify(text);
            return true;
        }
        return false;
    }

    // The end of the file inside a block, or a stop already reported.
    bool EndOfFileInBlock() { return stopped_ ? false : Fatal(MNU_E_MISSING_END, Line()); }

    // Handles one valid statement outside any block and reads the whole block when it opens one.
    // False means that a fatal error has been recorded.
    bool TopLevel(const Statement& statement) {
        switch (statement.kind) {
            case Menu:
            case Toolbar:
            case Popup: {
                // Only POPUPMENU needs this test: its prefix has no trailing space, so the bare
                // keyword matches it, whereas a trimmed line "MENU" does not match "MENU ".
                if (statement.kind == Popup && statement.emptyArguments) {
                    return SyntaxFatal();
                }
                const YUnicodeString& name = statement.arguments[0];
                // Menus, toolbars and top-level popups share one set of names, so a toolbar cannot
                // reuse the name of a menu.
                if (rep_.definitions_.contains(ToU16View(name))) {
                    return Fatal(MNU_E_MENU_DEFINED, Line(), name);
                }
                auto definition = std::make_unique<YMenuToolbar>();
                definition->SetLabel(name);
                if (!ReadDefinition(*definition, statement.kind, 1)) {
                    return false;
                }
                // Stored only after the block's END has been read, so a block that breaks off
                // leaves no half-filled definition behind.
                rep_.definitions_.emplace(KeyOf(name), std::move(definition));
                return true;
            }
            case Accelerator:
            case StringTable:
                return ReadTable(statement.kind);
            case Font:
                if (statement.arguments.empty() || statement.arguments[0].IsEmpty()) {
                    Warn(MNU_W_MALFORMED_ITEM, Line());
                    return true;
                }
                // The warning does not drop the statement: the later font replaces the earlier
                // one.
                if (!rep_.font_.IsEmpty()) {
                    Warn(MNU_W_FONT_REDEFINED, Line());
                }
                rep_.font_ = statement.arguments[0];
                return true;
            default:
                // A statement that belongs inside a block.
                Warn(MNU_W_MALFORMED_ITEM, Line());
                return true;
        }
    }

    // The statements of a MENU, TOOLBAR or POPUPMENU block up to its END; false after a
    // fatal error.
    bool ReadDefinition(YMenuToolbar& definition, StatementKind blockKind, int depth) {
        const bool toolbar = blockKind == Toolbar;
        Statement statement;
        for (;;) {
            if (!Next(statement)) {
                return EndOfFileInBlock();
            }
            const StatementKind kind = statement.kind;
            // END is tested first; it carries no arguments and is never invalid.
            if (kind == End) {
                return true;
            }
            if (!statement.valid) {
                if (!SyntaxError(statement)) {
                    return false;
                }
                continue;
            }
            if (kind == Popup && !toolbar) {
                // The depth limit bounds the recursion, so a file cannot exhaust the stack by
                // opening popup after popup.
                if (statement.emptyArguments || depth >= kMaxNesting) {
                    return SyntaxFatal();
                }
                const YUnicodeString& name = statement.arguments[0];
                // A nested popup is checked against the stored names but is not stored under its
                // own; it is reachable only through its parent.
                if (rep_.definitions_.contains(ToU16View(name))) {
                    return Fatal(MNU_E_MENU_DEFINED, Line(), name);
                }
                auto popup = std::make_unique<YMenuToolbar>();
                popup->SetLabel(name);
                if (!ReadDefinition(*popup, Popup, depth + 1)) {
                    return false;
                }
                // This id marks the child as a popup rather than a command; the parent takes
                // ownership of it with AddChild.
                popup->SetId(YMenuToolbarItem::kPopupId);
                definition.AddChild(std::move(popup));
            } else if (kind == Separator) {
                auto separator = std::make_unique<YMenuToolbarItem>();
                separator->SetId(YMenuToolbarItem::kSeparatorId);
                definition.AddChild(std::move(separator));
            } else if ((kind == MenuItem && !toolbar) || (kind == ToolbarItem && toolbar)) {
                // Menus and popups accept only MENUITEM, toolbars only TOOLBARITEM; the wrong one
                // falls through to the warning at the end.
                if (std::unique_ptr<YMenuToolbarItem> item =
                        ReadItem(statement.arguments, toolbar)) {
                    definition.AddChild(std::move(item));
                }
            } else if (kind == Menu || kind == Toolbar || kind == Accelerator ||
                       kind == StringTable || kind == Font) {
                // A new top-level block or font inside an open one means that the END was
                // forgotten. The line reported is that of the intruding statement, not of the
                // block's start.
                return Fatal(MNU_E_MISSING_END, Line());
            } else {
                Warn(MNU_W_MALFORMED_ITEM, Line());
            }
        }
    }

    // The rows of an ACCELERATOR or STRINGTABLE block up to its END.
    bool ReadTable(StatementKind tableKind) {
        Statement statement;
        for (;;) {
            if (!Next(statement)) {
                return EndOfFileInBlock();
            }
            if (statement.kind == End) {
                return true;
            }
            if (!statement.valid) {
                if (!SyntaxError(statement)) {
                    return false;
                }
                continue;
            }
            // Any keyword other than END is taken as the sign of a missing END.
            if (statement.kind != Entry) {
                return Fatal(MNU_E_MISSING_END, Line());
            }
            const std::vector<YUnicodeString>& arguments = statement.arguments;
            if (arguments.size() < 2) {
                Warn(MNU_W_MALFORMED_ITEM, Line());
                continue;
            }
            const std::u16string key = KeyOf(arguments[0]);
            if (tableKind == Accelerator) {
                if (rep_.accelerators_.contains(key)) {
                    return Fatal(MNU_E_DUPLICATE_ACCELERATOR, Line());
                }
                AcceleratorRep row;
                // Only the first character of the second argument counts as the key; an empty one
                // gives a zero key.
                row.key = arguments[1].IsEmpty() ? u'\0' : arguments[1][0];
                row.modifiers = arguments.size() > 2 ? arguments[2] : YUnicodeString();
                rep_.accelerators_.emplace(key, row);
            } else {
                if (rep_.strings_.contains(key)) {
                    return Fatal(MNU_E_DUPLICATE_STRING, Line());
                }
                rep_.strings_.emplace(key, arguments[1]);
            }
        }
    }

    // A MENUITEM (label, command, argument, string key, accelerator) or TOOLBARITEM (icon,
    // command, ...); null after a warning, which drops the item.
    std::unique_ptr<YMenuToolbarItem> ReadItem(const std::vector<YUnicodeString>& arguments,
                                               bool toolbar) {
        // Too few arguments end the item here, which makes arguments[0] and arguments[1] readable
        // below; the later ones are optional and tested one by one.
        if (arguments.size() < 2) {
            Warn(MNU_W_MALFORMED_ITEM, Line());
            return nullptr;
        }
        auto item = std::make_unique<YMenuToolbarItem>();
        if (toolbar) {
            if (!ReadIcon(arguments[0], *item)) {
                return nullptr;
            }
        } else {
            item->SetLabel(arguments[0]);
        }

        const YUnicodeString& command = arguments[1];
        // The empty name is the popups' row, never an item's command.
        const platform::DWORD id = command.IsEmpty() ? 0 : table_.IdOf(ToU16View(command));
        if (id == 0) {
            Warn(MNU_W_UNKNOWN_COMMAND, Line(), command);
            return nullptr;
        }
        item->SetCommandName(command);
        // The id must be set before ApplyAccelerator runs, which copies it into the accelerator as
        // its command.
        item->SetId(static_cast<int>(id));
        item->SetBaseCommand(static_cast<int>(id));
        const ActionCommand* action = nullptr;
        for (const ActionCommand& entry : kActionCommands) {
            if (ToU16View(command) == entry.name) {
                action = &entry;
            }
        }
        item->SetAction(action != nullptr);
        // For an action command the third argument must be present, but it may be empty; only RUN
        // looks at its content.
        if (arguments.size() > 2) {
            item->SetArgument(arguments[2]);
            if (ToU16View(command) == kRunCommand && !ScriptExists(arguments[2])) {
                Warn(MNU_W_SCRIPT_NOT_FOUND, Line(), arguments[2]);
                return nullptr;
            }
        } else if (action != nullptr) {
            Warn(MNU_W_ARGUMENT_MISSING, Line(), YUnicodeString(action->argument));
            return nullptr;
        }

        // A toolbar item looks up a present key or name even when it is empty.
        if (arguments.size() > 3 && (toolbar || !arguments[3].IsEmpty())) {
            const auto text = rep_.strings_.find(ToU16View(arguments[3]));
            if (text == rep_.strings_.end()) {
                Warn(MNU_W_STRING_NOT_FOUND, Line(), arguments[3]);
                return nullptr;
            }
            SetPromptAndTooltip(text->second, *item);
        }
        if (arguments.size() > 4 && (toolbar || !arguments[4].IsEmpty())) {
            const auto row = rep_.accelerators_.find(ToU16View(arguments[4]));
            if (row == rep_.accelerators_.end()) {
                Warn(MNU_W_ACCELERATOR_NOT_FOUND, Line(), arguments[4]);
                return nullptr;
            }
            // Only menu items show the shortcut in their label.
            ApplyAccelerator(row->second, !toolbar, *item);
        }
        return item;
    }

    // A built-in image by command name, else a bitmap file, relative to the definition
    // file's folder unless absolute.
    bool ReadIcon(const YUnicodeString& icon, YMenuToolbarItem& item) {
        if (icon.IsEmpty()) {
            Warn(MNU_W_EMPTY_ICON, Line());
            return false;
        }
        const int image = table_.ImageOf(ToU16View(icon));
        // Index 0 is a valid image, so only a negative result leads on to the bitmap file.
        if (image >= 0) {
            item.SetImageIndex(image);
            return true;
        }
        // fileFolder_ ends in a slash or is empty, so the two parts can simply be joined.
        const YUnicodeString path = IsAbsolutePath(icon) ? icon : rep_.fileFolder_ + icon;
        platform::HBITMAP bitmap = platform::LoadImageW(nullptr, path, platform::IMAGE_BITMAP, 0, 0,
                                                        platform::LR_LOADFROMFILE);
        if (bitmap == nullptr) {
            Warn(MNU_W_ICON_NOT_FOUND, Line());
            return false;
        }
        item.SetBitmap(std::make_shared<YMenuToolbarBitmap>(bitmap));
        return true;
    }

    // The test is an actual opening for reading, so a script that exists but cannot be read counts
    // as missing.
    static bool ScriptExists(const YUnicodeString& script) {
        YFile file;
        return file.Open(ExpandConfigRelativePath(script), platform::GENERIC_READ,
                         platform::FILE_SHARE_READ, platform::OPEN_EXISTING,
                         platform::FILE_ATTRIBUTE_NORMAL);
    }

    // The text before the first backslash-"n" is the prompt, the rest the tooltip; a text
    // without it serves as both.
    static void SetPromptAndTooltip(const YUnicodeString& text, YMenuToolbarItem& item) {
        // The separator is two characters as written in the file, a backslash and an n, not a line
        // break. For "Open a file\nOpen" it is found at 11; Left(11) gives the prompt, and Mid(13)
        // gives the tooltip "Open". A second separator stays in the tooltip.
        const int separator = text.Find(u"\\n");
        if (separator < 0) {
            item.SetPrompt(text);
            item.SetTooltip(text);
            return;
        }
        item.SetPrompt(text.Left(separator));
        item.SetTooltip(text.Mid(separator + 2));
    }

    // Turns a table row into accelerator flags and label text in one pass. Label "Copy" with key C
    // and modifiers "CTRL | SHIFT" becomes "Copy", a tab and "Ctrl+Shift+C", with the control and
    // shift flags set.
    static void ApplyAccelerator(const AcceleratorRep& row, bool extendLabel,
                                 YMenuToolbarItem& item) {
        struct Modifier {
            std::u16string_view word;
            platform::BYTE flag;
            const char16_t* text;
        };
        static constexpr std::array<Modifier, 4> kModifiers{{
            {u"VIRTKEY", platform::FVIRTKEY, u""},
            {u"CTRL", platform::FCONTROL, u"Ctrl+"},
            {u"ALT", platform::FALT, u"Alt+"},
            {u"SHIFT", platform::FSHIFT, u"Shift+"},
        }};
        platform::BYTE flags = platform::FNOINVERT;
        YUnicodeString text = item.GetLabel();
        text += u'\t';
        const std::u16string_view modifiers = ToU16View(row.modifiers);
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = modifiers.find(u'|', start);
            // At the last part bar is npos, and substr cuts the oversized count at the end of the
            // text. Empty modifiers give one empty part, which matches no word.
            const YUnicodeString part = TrimmedDefinitionText(modifiers.substr(start, bar - start));
            // Words outside the table are passed over without a warning.
            for (const Modifier& modifier : kModifiers) {
                if (platform::CompareNoCase(ToU16View(part), modifier.word) == 0) {
                    flags = static_cast<platform::BYTE>(flags | modifier.flag);
                    text += YUnicodeString(modifier.text);
                }
            }
            if (bar == std::u16string_view::npos) {
                break;
            }
            start = bar + 1;
        }
        text += row.key;
        if (extendLabel) {
            item.SetLabel(text);
        }
        item.SetAccelerator({flags, static_cast<platform::WORD>(row.key),
                             static_cast<platform::WORD>(item.GetId())});
    }

    // The syntax error of an invalid statement: fatal for a definition or font (false),
    // else a warning.
    bool SyntaxError(const Statement& statement) {
        if (IsDefinitionOrFont(statement.kind)) {
            return SyntaxFatal();
        }
        Warn(MNU_E_SYNTAX, Line(), rep_.fileName_);
        return true;
    }

    bool SyntaxFatal() { return Fatal(MNU_E_SYNTAX, Line(), rep_.fileName_); }

    int Line() const { return rep_.lineCount_; }

    // The message with the line (when `line` is not negative) and the text inserts.
    static YReportMessageParams Message(platform::DWORD code, int line,
                                        std::initializer_list<const YUnicodeString*> texts) {
        // The line number goes in as the first insert and the texts follow, so message texts must
        // number their inserts in that order.
        YReportMessageParams report(code);
        if (line >= 0) {
            report.AddFormattedInsert(u"%1!d!", static_cast<platform::DWORD>(line));
        }
        for (const YUnicodeString* text : texts) {
            report.AddInsert(static_cast<const char16_t*>(*text));
        }
        return report;
    }

    // Records a warning; the statement that caused it is dropped, the reading goes on.
    void Warn(platform::DWORD code, int line, const YUnicodeString& insert) {
        AddWarning(Message(code, line, {&insert}));
    }
    void Warn(platform::DWORD code, int line) { AddWarning(Message(code, line, {})); }
    void AddWarning(YReportMessageParams report) {
        // Set even when the list is full, so the result still reports warnings although the later
        // messages are not kept.
        rep_.warned_ = true;
        if (rep_.warnings_.size() < kMaxWarnings) {
            rep_.warnings_.push_back(std::move(report));
        }
    }

    // Records the fatal error and stops the reading; returns false.
    bool Fatal(platform::DWORD code, int line, const YUnicodeString& insert) {
        return SetFatal(Message(code, line, {&insert}));
    }
    bool Fatal(platform::DWORD code, int line) { return SetFatal(Message(code, line, {})); }
    bool Fatal(platform::DWORD code, const YUnicodeString& insert) {
        return SetFatal(Message(code, -1, {&insert}));
    }
    // Returning false lets callers write "return Fatal(...)" and carry the stop up through nested
    // blocks. stopped_ keeps EndOfFileInBlock and Run from replacing this message with one of
    // their own.
    bool SetFatal(YReportMessageParams report) {
        rep_.fatalError_ = std::move(report);
        stopped_ = true;
        return false;
    }

    YMenuToolbarTextRep& rep_;
    const YMenuResourceData& table_;
    int statements_ = 0;
    bool stopped_ = false;
};

// Load does not empty the store itself, so without this call the names of an earlier file would
// count as duplicates.
void YMenuToolbarRep::Clear() {
    commandTable_ = nullptr;
    definitions_.clear();
    accelerators_.clear();
    strings_.clear();
    fatalError_.reset();
    warnings_.clear();
    warned_ = false;
    font_.Empty();
}

// The result is null for an unknown name. The store keeps ownership, so the pointer is valid only
// until Clear or the rep's destruction.
const YMenuToolbar* YMenuToolbarRep::FindDefinition(std::u16string_view name) const {
    const auto found = definitions_.find(name);
    return found == definitions_.end() ? nullptr : found->second.get();
}

YMenuToolbarTextRep::~YMenuToolbarTextRep() = default;

void YMenuToolbarTextRep::Clear() {
    YMenuToolbarRep::Clear();
    file_.Close();
    // Reading counts on from this value, so it must restart at zero for the next file's line
    // numbers.
    lineCount_ = 0;
}

int YMenuToolbarTextRep::Load(const YUnicodeString& fileName,
                              const YMenuResourceData* commandTable) {
    // This failure sets no fatalError_, so the caller has only the result to go by.
    if (commandTable == nullptr) {
        result_ = kFatal;
        return result_;
    }
    fileName_ = fileName;
    const int slash = fileName.ReverseFind(u'/');
    // The slash is kept: "/cfg/main.mnu" has its last slash at 4, and Left(5) gives "/cfg/".
    // Without a slash the folder is empty and icon paths stay as written.
    fileFolder_ = slash < 0 ? YUnicodeString() : fileName.Left(slash + 1);
    commandTable_ = commandTable;
    // Without a byte-order mark the file is read in the ANSI code page.
    file_.SetByteOrderMark(YTextFile::BomUndefined);
    YReportMessageParams refusal;
    if (!file_.OpenToRead(fileName, refusal)) {
        // A file that is there but refused (a device, too large) says why; any other
        // failure is a file not found.
        if (!YTextFile::IsReadRefusal(refusal.GetCode())) {
            refusal = YReportMessageParams(MNU_E_FILE_NOT_FOUND);
            refusal.AddInsert(static_cast<const char16_t*>(fileName));
        }
        fatalError_ = std::move(refusal);
        result_ = kFatal;
        return result_;
    }
    result_ = Parse();
    // A refusal met during the reading overrides whatever Parse returned, even a clean load, and
    // replaces a fatal error recorded there.
    if (file_.GetReadRefusal(refusal)) {
        fatalError_ = std::move(refusal);
        result_ = kFatal;
    }
    file_.Close();
    return result_;
}

int YMenuToolbarTextRep::Parse() {
    Reader reader(*this);
    return reader.Run();
}
