// ScriptRecorder: turns what the user types into a session, and the host's line just
// before it, into a script that replays the exchange.
//
// For every line the user sends (up to and including its CR) the recorder keeps a wait
// for the host's last unfinished line (the prompt) and a send of the typed line. What the
// host prints while the user types (the echo) is not collected: received text counts
// again only after a typed line was completed. Items hold at most 1024 characters; longer
// texts become several items. Saving writes a UTF-8 script file.
//
// Counted: the session holds a reference while recording.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/strings.h"

class ScriptRecorder : public YUnknown<> {
public:
    struct Item {
        enum Kind : platform::BYTE { kWaitForString = 0, kSend = 1 };
        Kind kind;
        std::u16string text;
    };

    // The longest text of one item.
    static constexpr std::size_t kMaxItemText = 1024;

    ScriptRecorder() = default;

    // Text the user sent: each CR completes a line.
    void RecordSentText(std::u16string_view text);
    // Text received from the host: kept only from the last CR LF on, and only while
    // received text is being collected.
    void RecordReceivedText(std::u16string_view text);
    // Items were recorded or typed text is pending.
    bool HasRecording() const;

    // The whole script text (the pending text included, as saving flushes it).
    std::u16string BuildScript();
    // Writes the script to a new UTF-8 file; false (with the system error) on failure.
    bool Save(const YUnicodeString& path);
    // Asks for the file with a save dialog and saves. False when the user cancelled, and
    // also when the file could not be written (after a message box that says why), so
    // that the caller keeps the recording for another try.
    bool PromptAndSave();

    const std::vector<Item>& GetItems() const { return items_; }

    // The text as a script expression: printable runs in double quotes, every other
    // character (and the double quote) as chr(N), or ChrW(N) above 255, joined with "&".
    static std::u16string QuoteString(std::u16string_view text);

private:
    void Flush();
    void AddItems(Item::Kind kind, std::u16string& text);

    std::u16string pendingSent_;
    std::u16string pendingReceived_;
    bool recordReceived_ = true;
    std::vector<Item> items_;
};
