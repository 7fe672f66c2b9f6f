// Menu and toolbar definitions: YMenuToolbarRep, the store of what a definition file
// declares (definitions by name, accelerator rows, string-table texts, a font, and the
// fatal error or warnings of the last load), and YMenuToolbarTextRep, which reads the
// text form (".mnu").
//
// The text form: each line is trimmed; empty lines and lines beginning with "//" are
// skipped; a statement's kind is how its line begins (case-sensitive): END, ACCELERATOR,
// STRINGTABLE, SEPARATOR, "MENU ", "TOOLBAR ", POPUPMENU, FONT, MENUITEM, TOOLBARITEM, else
// a table entry. Arguments are separated by commas outside double quotes; each is empty or
// a double-quoted text taken literally. MENU, TOOLBAR and POPUPMENU blocks hold items up to
// their END; ACCELERATOR and STRINGTABLE blocks hold rows. Every message names its line,
// counting every line of the file from 1.
//
// Outside input is bounded: a line longer than kMaxLineLength is a syntax error, popups
// nest at most kMaxNesting deep, a file holds at most kMaxStatements statements, and at
// most kMaxWarnings warnings are kept (the result still says there were warnings).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"
#include "foundation/text_file.h"
#include "terminal/frame/bars/menu_toolbar_item.h"

class YMenuResourceData;

// A definition file's text without the white space around it, trimmed as its lines and
// arguments are.
YUnicodeString TrimmedDefinitionText(std::u16string_view text);

class YMenuToolbarRep {
public:
    // The results of a load.
    static constexpr int kLoaded = 0;
    static constexpr int kFatal = 1;
    static constexpr int kWarnings = 2;

    static constexpr int kMaxLineLength = 4096;
    static constexpr int kMaxNesting = 16;
    static constexpr int kMaxStatements = 65536;
    static constexpr std::size_t kMaxWarnings = 1000;

    YMenuToolbarRep() = default;
    YMenuToolbarRep(const YMenuToolbarRep&) = delete;
    YMenuToolbarRep& operator=(const YMenuToolbarRep&) = delete;
    virtual ~YMenuToolbarRep() = default;

    // The result of the last parse; kFatal before any.
    int GetResult() const { return result_; }
    // Forgets every definition, row, text, message, the font and the command table.
    virtual void Clear();
    // Reads the opened source; returns the result.
    virtual int Parse() = 0;

    // The definition of that name (case-sensitive), or null.
    const YMenuToolbar* FindDefinition(std::u16string_view name) const;

    using Definitions = std::map<std::u16string, std::unique_ptr<YMenuToolbar>, std::less<>>;
    using Accelerators = std::map<std::u16string, AcceleratorRep, std::less<>>;
    using Strings = std::map<std::u16string, YUnicodeString, std::less<>>;

    const Definitions& GetDefinitions() const { return definitions_; }
    const Accelerators& GetAccelerators() const { return accelerators_; }
    const Strings& GetStrings() const { return strings_; }
    // The fatal error of the last load; none when it had none.
    const std::optional<YReportMessageParams>& GetFatalError() const { return fatalError_; }
    const std::vector<YReportMessageParams>& GetWarnings() const { return warnings_; }
    const YUnicodeString& GetFont() const { return font_; }
    const YUnicodeString& GetFileName() const { return fileName_; }
    // The file's folder with a trailing '/' (empty for a name without a folder).
    const YUnicodeString& GetFileFolder() const { return fileFolder_; }

protected:
    const YMenuResourceData* commandTable_ = nullptr;
    YUnicodeString fileName_;
    YUnicodeString fileFolder_;
    int result_ = kFatal;
    Definitions definitions_;
    Accelerators accelerators_;
    Strings strings_;
    std::optional<YReportMessageParams> fatalError_;
    std::vector<YReportMessageParams> warnings_;
    bool warned_ = false;  // a warning occurred, kept or not
    YUnicodeString font_;
};

class YMenuToolbarTextRep : public YMenuToolbarRep {
public:
    YMenuToolbarTextRep() = default;
    ~YMenuToolbarTextRep() override;

    // Reads a definition file (ANSI unless it has a byte-order mark) with the command table;
    // returns the result. Without a table: kFatal, nothing recorded. A file that cannot be
    // opened: kFatal with 0xE10A0001.
    int Load(const YUnicodeString& fileName, const YMenuResourceData* commandTable);

    void Clear() override;
    int Parse() override;

private:
    class Reader;

    YTextFile file_;
    int lineCount_ = 0;
};
