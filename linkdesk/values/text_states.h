// Window and list layouts kept as texts with numbers in them, shared with the file-transfer
// program, which reads the numbers; this system only loads, keeps and saves them.
//
// Both are string options (profile2.h). The numbers follow the text only when it is parsed
// (Init and Load) and the text follows the numbers only when it is formatted (their Save);
// Parse, Set, Rollback and ApplyDelta change the text alone.
#pragma once

#include <string_view>

#include "foundation/array.h"
#include "profile/profile2.h"

using YProfileString = YProfile2<YUnicodeString, YProfileSz>;

// A frame layout "%d,%d,%d". The numbers start at 0; a text that lacks some of them leaves
// those unchanged.
//
// Note the two saves: the member Save (key) formats the numbers into the text and then
// saves; the virtual Save (key, force), which a configuration class reaches through its
// member table, writes the text as it stands. The configuration classes call the member.
class YProfileExplorerFrameState : public YProfileString {
public:
    using YProfileString::Init;
    using YProfileString::Save;

    void ParseText();
    void FormatText(YUnicodeString& text) const;
    bool Init(YProfileKey* key, const char16_t* name, const YUnicodeString& defaultText);
    bool Load(YProfileKey* key);
    bool Save(YProfileKey* key);

    platform::LONG numbers[3] = {};
};

// A list layout: "n1,n2,n3,n4,count" (n3 unsigned), then per column either its number, or
// the triple number, flag, index. Formatting writes triples. A text that does not parse,
// whose column tokens match neither form, or has no columns (five numbers only) gives the
// defaults 1,1,1,0,0 with no columns. The column part is read up to white space and at most
// 255 characters, which also bounds the number of columns.
class YProfileListViewState : public YProfileString {
public:
    struct ColumnInfo {
        platform::LONG number = 0;
        bool flag = false;
        platform::LONG index = 0;
    };
    static constexpr std::size_t kMaxColumnText = 255;

    YProfileListViewState();
    YProfileListViewState(const YProfileListViewState& other);
    YProfileListViewState& operator=(const YProfileListViewState& other);
    using YProfileString::Init;

    void ParseText();
    void FormatText(YUnicodeString& text) const;
    bool Init(YProfileKey* key, const char16_t* name, const YUnicodeString& defaultText);
    bool Load(YProfileKey* key);
    // Formats the numbers into the text, then saves it.
    bool Save(YProfileKey* key, bool force) override;

    platform::LONG number1 = 1;
    platform::LONG number2 = 1;
    platform::DWORD number3 = 1;
    platform::LONG number4 = 0;
    platform::LONG columnCount = 0;
    YArray<ColumnInfo> columns{3, 2, 0};

private:
    void SetDefaults();
    void CopyState(const YProfileListViewState& other);
};
