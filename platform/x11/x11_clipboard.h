// The clipboard shared with other X clients through the CLIPBOARD selection, and the
// primary selection through PRIMARY (internal to the X11 back end).
//
// A connection of its own, served by a thread of its own, owns the selection while the
// process's clipboard holds text or data of registered formats, and answers other clients'
// requests for TARGETS, UTF8_STRING, "text/plain;charset=utf-8", TEXT and STRING (Latin-1),
// and for each registered format under a target of the format's name (its bytes as they
// are); data larger than one request goes in pieces (INCR). When another client owns the
// selection, looking at the clipboard fetches its text (UTF8_STRING, else STRING; INCR
// transfers included) and its data for each format this process registered, within a time
// limit, and hands them to the process's clipboard (the text as CF_UNICODETEXT) when they
// changed (nothing it knows empties it). Data of registered formats comes from outside as
// it is: its readers check it. Text goes to other clients with LF line ends, as programs
// on X11 write it (the process's CR LF become LF).
//
// PRIMARY is served the same way for text alone: owned while the process has a selection,
// and fetched from its owner when the process's own is not current.
//
// Where the server reports selection owners (XFixes), who owns each selection is followed
// through those reports, so that looking at the clipboard (as the paste command's state
// does on every idle turn) asks the server nothing while the owner stays: the owner's data
// is fetched once for each time it took the selection. Without the reports the owner is
// asked for at each look.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/clipboard_backend.h"
#include "platform/framework/primary_selection.h"
#include "platform/scoped_descriptor.h"

namespace platform::x11 {

class SelectionClipboard : public ClipboardBackend, public PrimarySelectionBackend {
public:
    // Serves the clipboard over `display`, which it takes over (and closes, also when it
    // returns null).
    static std::unique_ptr<SelectionClipboard> Open(Display* display);
    ~SelectionClipboard() override;

    void Publish(const std::vector<ClipboardItem>& items) override;
    std::optional<std::vector<ClipboardItem>> FetchForeign() override;
    void PublishPrimary(std::u16string_view text) override;
    std::optional<std::u16string> FetchPrimary() override;

private:
    struct Outgoing;  // a piecewise answer under way
    SelectionClipboard(Display* display, int wakeDescriptor);
    void Serve();
    void Handle(XEvent& event);
    void Answer(const XSelectionRequestEvent& request);
    bool AnswerTarget(::Window requestor, Atom property, Atom target, bool primary);
    void ContinueOutgoing(const XPropertyEvent& event);
    void Receive(XEvent& event);
    // Wakes the serving thread: another thread's Xlib call may have read its events.
    void Poke();
    // Makes the process's window the selection's owner, or leaves the selection without one.
    void SetOwner(Atom selection, bool owning);
    // The owner's answer for the target; nothing when it refused or did not answer in
    // time (`timedOut` then says which).
    std::optional<std::string> FetchAs(Atom selection, Atom target, Atom* type,
                                       bool* timedOut = nullptr);
    // The selection owner's text as UTF-8 (UTF8_STRING, else STRING), with `timedOut`.
    std::optional<std::string> FetchText(Atom selection, bool* timedOut);
    // The process's registered formats with the atoms of their names.
    std::vector<std::pair<UINT, Atom>> RegisteredTargets();
    // Asks the server to report the selections' owners; false when it cannot.
    bool FollowOwners();
    // A report of the server that a selection's owner changed.
    void NoteOwner(const XEvent& event);

    // Who owns a selection, and how many times an owner took it (or gave it up) since the
    // process started following it: each time may bring new contents, the same owner's too.
    struct Ownership {
        ::Window owner = None;
        std::uint64_t changes = 0;
    };
    // The selection's owner with its count of changes: as last reported where the server
    // reports owners, else asked for now (the count then stays 0).
    Ownership OwnerOf(Atom selection);

    Display* display_;
    ::Window window_;
    ScopedDescriptor wake_;
    std::atomic<bool> stopping_{false};
    std::size_t pieceSize_;
    Atom clipboard_, targets_, utf8_, text_, plainUtf8_, incr_, multiple_, property_;
    // The first event number of the XFixes extension; -1 when the owners are not reported.
    int ownerEventBase_ = -1;

    std::mutex lock_;
    std::condition_variable received_;
    std::string offered_;                                    // UTF-8 text we own the selection for
    std::vector<std::pair<Atom, std::string>> offeredData_;  // registered formats' bytes
    bool owning_ = false;
    std::string offeredPrimary_;  // UTF-8 text we own PRIMARY for
    bool owningPrimary_ = false;
    std::map<std::pair<::Window, Atom>, std::shared_ptr<Outgoing>> outgoing_;
    // The fetch under way: what came so far, and whether it is complete.
    enum class Fetch { Idle, Waiting, Incremental, Done, Failed };
    Fetch fetch_ = Fetch::Idle;
    std::string incoming_;
    Atom incomingType_ = None;
    std::optional<std::string> lastForeign_;  // what the last fetch gave, all formats
    Ownership clipboardOwner_;                // as reported, while owners are followed
    Ownership primaryOwner_;
    // The change of the clipboard's owner whose data the process took last (none yet).
    std::optional<std::uint64_t> fetchedChange_;
    std::thread server_;
};

}  // namespace platform::x11
