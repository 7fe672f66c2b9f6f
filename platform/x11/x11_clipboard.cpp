// The CLIPBOARD and PRIMARY selections: owning them for the process's text, and fetching
// other clients'.
#include "platform/x11/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/framework/clipboard.h"
#include "platform/text.h"

namespace platform::x11 {
namespace {

// Registered clipboard formats take their numbers from here up (clipboard.h).
constexpr UINT kFirstRegisteredFormat = 0xC000;
// How long a fetch waits for the owner's answer, in all.
constexpr auto kFetchLimit = std::chrono::milliseconds(2000);
// The bytes an answer gives at most per piece, whatever the server allows.
constexpr std::size_t kLargestPiece = 256 * 1024;

// Text as other X clients take it: UTF-8 with LF line ends (each CR LF becomes LF).
std::string SharedTextOf(std::u16string_view text) {
    // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR stays
    // and "\r\r\n" becomes "\r\n".
    std::u16string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
            lines += text[i];
        }
    }
    return FromUtf16(lines, CP_UTF8);
}

// The text of the process's clipboard items, as other clients take it (empty: no text).
std::string TextOf(const std::vector<ClipboardItem>& items) {
    // The first item in a text format decides, in the order of the items, even if its text turns
    // out empty.
    for (const ClipboardItem& item : items) {
        if (item.format == CF_UNICODETEXT) {
            // Whole UTF-16 units only: an odd last byte is left out. The bytes are copied rather
            // than cast, as a byte buffer promises no alignment for char16_t.
            std::u16string text(item.bytes.size() / 2, u'\0');
            std::memcpy(text.data(), item.bytes.data(), text.size() * 2);
            // The text ends at the first NUL. Without one, find gives npos and the minimum keeps
            // the full length.
            text.resize(std::min(text.size(), text.find(u'\0')));
            return SharedTextOf(text);
        }
        if (item.format == CF_TEXT || item.format == CF_OEMTEXT) {
            std::string bytes(item.bytes.begin(), item.bytes.end());
            bytes.resize(std::min(bytes.size(), bytes.find('\0')));
            return SharedTextOf(ToUtf16(bytes, item.format == CF_TEXT ? CP_ACP : CP_OEMCP));
        }
    }
    return {};
}

// Latin-1 for STRING requests: characters beyond it become '?'.
std::string Latin1Of(const std::string& utf8) {
    std::string latin;
    // Works per UTF-16 unit, so a character stored as a surrogate pair becomes two question marks.
    for (char16_t unit : ToUtf16(utf8, CP_UTF8)) {
        latin += unit <= 0xFF ? static_cast<char>(unit) : '?';
    }
    return latin;
}

std::string Utf8OfLatin1(const std::string& latin) {
    std::u16string text;
    for (char byte : latin) {
        // Going through unsigned char keeps the byte's value: 0xE9 becomes U+00E9, where a signed
        // char would be sign-extended to 0xFFE9.
        text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    }
    return FromUtf16(text, CP_UTF8);
}

// Reads a property's bytes whole and deletes it; its type to `type`.
std::string TakeProperty(Display* display, ::Window window, Atom property, Atom* type) {
    std::string bytes;
    long offset = 0;
    // Reads up to 65536 four-byte units (256 KiB) per round and goes on while the server reports
    // bytes left. The `count == 0` test below ends the loop when a round brings nothing, as for a
    // property that does not exist.
    for (;;) {
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, offset, 1 << 16, False, AnyPropertyType,
                               type, &format, &count, &after, &data) != Success) {
            break;
        }
        // Xlib hands out format 32 items as C longs, which take 8 bytes each on 64-bit Linux, not
        // 4.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        if (data != nullptr) {
            bytes.append(reinterpret_cast<const char*>(data), count * unit);
            XFree(data);
        }
        if (after == 0 || count == 0) {
            break;
        }
        // The offset counts four-byte units whatever the format: 262144 bytes of format 8 data
        // move it on by 65536.
        offset += static_cast<long>(count * unit / 4);
    }
    // The deletion is also a signal: in an incremental transfer it tells the owner to write the
    // next piece.
    XDeleteProperty(display, window, property);
    return bytes;
}

}  // namespace

// One incremental answer under way, kept in `outgoing_` under its requestor window and property.
// `sent` runs from 0 to the size of `bytes`, and one past that stands for the empty piece that
// ends the transfer.
struct SelectionClipboard::Outgoing {
    std::string bytes;
    std::size_t sent = 0;
    Atom type;
};

// Takes ownership of `display` in either outcome: it is closed here when no eventfd can be made,
// and by the destructor otherwise. The eventfd is how other threads wake the serving thread out of
// its poll.
std::unique_ptr<SelectionClipboard> SelectionClipboard::Open(Display* display) {
    if (display == nullptr) {
        return nullptr;
    }
    const int stop = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (stop < 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<SelectionClipboard>(new SelectionClipboard(display, stop));
}

SelectionClipboard::SelectionClipboard(Display* display, int wakeDescriptor)
    : display_(display), wake_(wakeDescriptor) {
    // The window is never mapped. It is the owner named to the server and the place where other
    // clients put their answers; without PropertyChangeMask the pieces of an incremental answer
    // would go unnoticed.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, CopyFromParent,
                            InputOnly, CopyFromParent, CWEventMask, &attributes);
    // Request limits come in four-byte units, and the extended one is 0 where the server lacks big
    // requests. The 100 bytes leave room for the request's own header: a limit of 65535 units
    // gives 65535 * 4 - 100 = 262040 bytes, just under kLargestPiece.
    const long extended = XExtendedMaxRequestSize(display_);
    const long largest = (extended > 0 ? extended : XMaxRequestSize(display_)) * 4 - 100;
    pieceSize_ = std::min(kLargestPiece, static_cast<std::size_t>(std::max(largest, 4096L)));
    // One round trip for every name.
    char* names[] = {const_cast<char*>("CLIPBOARD"),
                     const_cast<char*>("TARGETS"),
                     const_cast<char*>("UTF8_STRING"),
                     const_cast<char*>("TEXT"),
                     const_cast<char*>("text/plain;charset=utf-8"),
                     const_cast<char*>("INCR"),
                     const_cast<char*>("MULTIPLE"),
                     const_cast<char*>("ONDREL_SELECTION")};
    Atom atoms[std::size(names)] = {};
    // The atoms come back in the order of `names`, so the assignments below must keep to the same
    // order.
    XInternAtoms(display_, names, static_cast<int>(std::size(names)), False, atoms);
    clipboard_ = atoms[0];
    targets_ = atoms[1];
    utf8_ = atoms[2];
    text_ = atoms[3];
    plainUtf8_ = atoms[4];
    incr_ = atoms[5];
    multiple_ = atoms[6];
    property_ = atoms[7];
    // Reports are requested before the owners are read, so a change between the two steps still
    // arrives as a report instead of being lost.
    if (FollowOwners()) {
        // Reports from here on keep the owners current; the owners now are the start.
        clipboardOwner_.owner = XGetSelectionOwner(display_, clipboard_);
        primaryOwner_.owner = XGetSelectionOwner(display_, XA_PRIMARY);
    }
    XFlush(display_);
    // Started last: the thread uses the window, atoms and event base set above, which until here
    // are written without the lock.
    server_ = std::thread([this] { Serve(); });
}

// The flag is set before the poke, so the thread finds it when it wakes. Only after the join may
// the window and connection go, as the thread uses both until it returns.
SelectionClipboard::~SelectionClipboard() {
    stopping_ = true;
    Poke();
    server_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

// Xlib's queue is drained before each poll, because events already read into it no longer make the
// socket readable. The poll has no timeout, so another thread whose Xlib call may have read events
// has to call Poke, or they would wait for the next traffic.
void SelectionClipboard::Serve() {
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            Handle(event);
        }
        pollfd watched[2] = {{wake_.Get(), POLLIN, 0}, {ConnectionNumber(display_), POLLIN, 0}};
        if (poll(watched, 2, -1) > 0 && (watched[0].revents & POLLIN) != 0) {
            // Reading sets the eventfd's counter back to zero, so several pokes cost one wake-up.
            // Left unread, it would make every later poll return at once.
            std::uint64_t count = 0;
            (void)!read(wake_.Get(), &count, sizeof count);
        }
        if (stopping_) {
            return;
        }
    }
}

// Asks XFixes to report owner changes of both selections; false leaves OwnerOf asking the server
// each time. The version query is needed as well as the extension check, since XFixes expects it
// before its other requests.
bool SelectionClipboard::FollowOwners() {
    int eventBase = 0;
    int errorBase = 0;
    int major = 1;  // selection reports came with the first version
    int minor = 0;
    if (!XFixesQueryExtension(display_, &eventBase, &errorBase) ||
        !XFixesQueryVersion(display_, &major, &minor)) {
        return false;
    }
    constexpr unsigned long kEveryChange = XFixesSetSelectionOwnerNotifyMask |
                                           XFixesSelectionWindowDestroyNotifyMask |
                                           XFixesSelectionClientCloseNotifyMask;
    XFixesSelectSelectionInput(display_, window_, clipboard_, kEveryChange);
    XFixesSelectSelectionInput(display_, window_, XA_PRIMARY, kEveryChange);
    // Set before the serving thread starts, which is why it can later be read without the lock.
    ownerEventBase_ = eventBase;
    return true;
}

void SelectionClipboard::NoteOwner(const XEvent& event) {
    const auto& report = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    // An owner whose window or connection went leaves the selection without one.
    const ::Window owner =
        report.subtype == XFixesSetSelectionOwnerNotify ? report.owner : ::Window{None};
    std::lock_guard guard(lock_);
    const bool clipboard = report.selection == clipboard_;
    if (!clipboard && report.selection != XA_PRIMARY) {
        return;
    }
    // Another client taking a selection the process owns clears it for the process first
    // (SelectionClear comes before the report): a report of another owner while the process
    // still owns the selection came from before the process took it.
    if (owner != window_ && (clipboard ? owning_ : owningPrimary_)) {
        return;
    }
    // The count moves on even when the owner's window stays the same. A client that copies twice
    // is one owner but two changes, and that is how FetchForeign knows to ask it again.
    Ownership& ownership = clipboard ? clipboardOwner_ : primaryOwner_;
    ownership.owner = owner;
    ++ownership.changes;
}

// With reports running, this answers from memory without a round trip. Otherwise `changes` is 0
// each time and says nothing, so FetchForeign looks at it only when reports are on.
SelectionClipboard::Ownership SelectionClipboard::OwnerOf(Atom selection) {
    if (ownerEventBase_ >= 0) {
        std::lock_guard guard(lock_);
        return selection == clipboard_ ? clipboardOwner_ : primaryOwner_;
    }
    const ::Window owner = XGetSelectionOwner(display_, selection);
    // The reply may have read the serving thread's events.
    Poke();
    return Ownership{owner, 0};
}

// Publish and PublishPrimary call this after releasing `lock_`, so the serving thread can go on
// handling events during the round trip.
void SelectionClipboard::SetOwner(Atom selection, bool owning) {
    XSetSelectionOwner(display_, selection, owning ? window_ : None, CurrentTime);
    // Taken once this returns: a client that takes the selection afterwards is its owner,
    // however late the server would have read a request only flushed. The round trip may
    // read the serving thread's events, hence the poke.
    XSync(display_, False);
    Poke();
}

// Adds one to the eventfd's counter. The result can be ignored: the write would fail for a full
// counter, and then a wake-up is already pending.
void SelectionClipboard::Poke() {
    const std::uint64_t one = 1;
    (void)!write(wake_.Get(), &one, sizeof one);
}

void SelectionClipboard::Handle(XEvent& event) {
    // The extension's event numbers are assigned by the server at run time, so this one cannot be
    // a case label in the switch.
    if (ownerEventBase_ >= 0 && event.type == ownerEventBase_ + XFixesSelectionNotify) {
        NoteOwner(event);
        return;
    }
    switch (event.type) {
        case SelectionRequest:
            Answer(event.xselectionrequest);
            break;
        // Another client took the selection. The offered data is dropped with the ownership flag,
        // so AnswerTarget refuses requests from now on.
        case SelectionClear: {
            std::lock_guard guard(lock_);
            if (event.xselectionclear.selection == XA_PRIMARY) {
                owningPrimary_ = false;
                offeredPrimary_.clear();
                break;
            }
            owning_ = false;
            offered_.clear();
            offeredData_.clear();
            break;
        }
        case PropertyNotify:
            // Changes on our own window are pieces coming in; changes on any other window come
            // from requestors whose property AnswerTarget chose to watch.
            if (event.xproperty.window == window_) {
                Receive(event);
            } else {
                ContinueOutgoing(event.xproperty);
            }
            break;
        case SelectionNotify:
            Receive(event);
            break;
        default:
            break;
    }
}

// Pairs each registered format with the atom of the same name, which is how such a format is known
// to other clients. The walk starts at 0xC000 and ends at the first number without a name, so it
// relies on the numbers being handed out without gaps.
std::vector<std::pair<UINT, Atom>> SelectionClipboard::RegisteredTargets() {
    std::vector<std::pair<UINT, Atom>> targets;
    char16_t name[256];
    for (UINT format = kFirstRegisteredFormat;
         GetClipboardFormatNameW(format, name, static_cast<int>(std::size(name))) > 0; ++format) {
        const std::string utf8 = FromUtf16(name, CP_UTF8);
        targets.emplace_back(format, XInternAtom(display_, utf8.c_str(), False));
    }
    return targets;
}

// Converts everything before taking the lock, records the new state under it, and tells the server
// last. Items that are neither text nor in a registered format are not offered.
void SelectionClipboard::Publish(const std::vector<ClipboardItem>& items) {
    std::string text = TextOf(items);
    std::vector<std::pair<Atom, std::string>> data;
    for (const auto& [format, atom] : RegisteredTargets()) {
        for (const ClipboardItem& item : items) {
            if (item.format == format) {
                data.emplace_back(atom, std::string(item.bytes.begin(), item.bytes.end()));
            }
        }
    }
    bool owned = false;
    bool owning = false;
    {
        std::lock_guard guard(lock_);
        owned = owning_;
        // Set before the server hears of it, so a request that arrives right after the change is
        // already answered, and NoteOwner can tell older reports of other owners apart.
        owning = owning_ = !text.empty() || !data.empty();
        offered_ = std::move(text);
        offeredData_ = std::move(data);
        // The process now holds its own content, so what was fetched earlier no longer counts: the
        // same foreign bytes must be delivered again if they come back.
        lastForeign_.reset();
        fetchedChange_.reset();
        if (owning || owned) {
            // The server's report follows; until then the process knows already.
            clipboardOwner_.owner = owning ? window_ : None;
        }
    }
    if (!owning && !owned) {
        return;  // another client's selection stays
    }
    // Also reached with nothing to offer when the process was the owner; the selection is then
    // given up by setting its owner to None.
    SetOwner(clipboard_, owning);
}

// Follows the same steps as Publish for PRIMARY, but leaves `lastForeign_` and `fetchedChange_`
// alone, as they belong to CLIPBOARD fetches.
void SelectionClipboard::PublishPrimary(std::u16string_view text) {
    std::string shared = SharedTextOf(text);
    bool owned = false;
    bool owning = false;
    {
        std::lock_guard guard(lock_);
        owned = owningPrimary_;
        owning = owningPrimary_ = !shared.empty();
        offeredPrimary_ = std::move(shared);
        if (owning || owned) {
            primaryOwner_.owner = owning ? window_ : None;
        }
    }
    if (!owning && !owned) {
        return;  // another client's selection stays
    }
    SetOwner(XA_PRIMARY, owning);
}

// Runs on the serving thread and replies to every request, refused ones too: a property of None
// tells the requestor not to wait for data.
void SelectionClipboard::Answer(const XSelectionRequestEvent& request) {
    // Obsolete clients name no property: the answer goes under the target's name.
    const Atom property = request.property != None ? request.property : request.target;
    bool answered = false;
    if ((request.selection == clipboard_ || request.selection == XA_PRIMARY) &&
        request.target != multiple_) {
        answered = AnswerTarget(request.requestor, property, request.target,
                                request.selection == XA_PRIMARY);
    }
    // Sent after AnswerTarget has written the property, since the requestor reads it as soon as
    // this notice arrives.
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

// Picks the bytes under the lock and copies them, so a Publish meanwhile can replace the offer
// without touching this answer. False means refused: the selection is no longer owned, or the
// target is not on offer.
bool SelectionClipboard::AnswerTarget(::Window requestor, Atom property, Atom target,
                                      bool primary) {
    std::string bytes;
    Atom type = utf8_;
    {
        std::lock_guard guard(lock_);
        if (!(primary ? owningPrimary_ : owning_)) {
            return false;
        }
        const std::string& text = primary ? offeredPrimary_ : offered_;
        // PRIMARY holds text alone.
        const std::vector<std::pair<Atom, std::string>> noData;
        const auto& data = primary ? noData : offeredData_;
        const bool hasText = !text.empty();
        if (target == targets_) {
            std::vector<Atom> offered{targets_};
            if (hasText) {
                offered.insert(offered.end(), {utf8_, plainUtf8_, text_, XA_STRING});
            }
            for (const auto& [atom, dataBytes] : data) {
                offered.push_back(atom);
            }
            // Format 32 data must be passed as an array of longs; Atom is an unsigned long, so the
            // vector can go as it is.
            XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()),
                            static_cast<int>(offered.size()));
            return true;
        }
        // Registered formats are looked up first, so one registered under the name of a text
        // target wins over the built-in text answer.
        const auto registered = std::find_if(data.begin(), data.end(), [target](const auto& entry) {
            return entry.first == target;
        });
        if (registered != data.end()) {
            bytes = registered->second;
            type = target;
        } else if (!hasText) {
            return false;
        } else if (target == utf8_ || target == text_ || target == plainUtf8_) {
            bytes = text;
            // TEXT leaves the encoding to the owner, so the reply names the actual type,
            // UTF8_STRING.
            type = target == plainUtf8_ ? plainUtf8_ : utf8_;
        } else if (target == XA_STRING) {
            bytes = Latin1Of(text);
            type = XA_STRING;
        } else {
            return false;
        }
    }
    if (bytes.size() <= pieceSize_) {
        XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
        return true;
    }
    // Too large for one request: announce the size, then give a piece each time the
    // requestor deletes the property, and an empty piece at the end.
    XSelectInput(display_, requestor, PropertyChangeMask);
    const long size = static_cast<long>(bytes.size());
    XChangeProperty(display_, requestor, property, incr_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    std::lock_guard guard(lock_);
    // Registered after the announcement is written, yet no deletion can be missed: this runs on
    // the serving thread, which is also the one that handles the deletions. An unfinished transfer
    // to the same window and property is replaced.
    outgoing_[{requestor, property}] =
        std::make_shared<Outgoing>(Outgoing{std::move(bytes), 0, type});
    return true;
}

// Each deletion by the requestor, the first being that of the announcement, brings one piece. With
// pieces of 262040 bytes, 600000 bytes go out as 262040, 262040 and 75920, then an empty piece.
// Our own writes are reported too, as new values, and are skipped here.
void SelectionClipboard::ContinueOutgoing(const XPropertyEvent& event) {
    if (event.state != PropertyDelete) {
        return;
    }
    std::shared_ptr<Outgoing> transfer;
    {
        std::lock_guard guard(lock_);
        auto found = outgoing_.find({event.window, event.atom});
        if (found == outgoing_.end()) {
            return;
        }
        // The shared pointer keeps the transfer alive while it is used outside the lock.
        transfer = found->second;
        if (transfer->sent == transfer->bytes.size() + 1) {
            outgoing_.erase(found);
            return;
        }
    }
    const std::size_t left =
        transfer->bytes.size() - std::min(transfer->sent, transfer->bytes.size());
    const std::size_t piece = std::min(left, pieceSize_);
    XChangeProperty(display_, event.window, event.atom, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->bytes.data() + transfer->sent),
                    static_cast<int>(piece));
    // The empty piece that ends the transfer counts as one more.
    transfer->sent += piece == 0 ? 1 : piece;
    if (piece == 0) {
        std::lock_guard guard(lock_);
        outgoing_.erase({event.window, event.atom});
        XSelectInput(display_, event.window, NoEventMask);
    }
    XFlush(display_);
}

// Serving-thread half of a fetch, moving `fetch_` on for the thread that waits in FetchAs. Waiting
// goes to Done, Failed or Incremental, and Incremental goes to Done. An answer that comes while no
// fetch is waiting is ignored.
void SelectionClipboard::Receive(XEvent& event) {
    std::lock_guard guard(lock_);
    if (event.type == SelectionNotify) {
        if (fetch_ != Fetch::Waiting) {
            return;
        }
        if (event.xselection.property == None) {
            fetch_ = Fetch::Failed;
            received_.notify_all();
            return;
        }
        Atom type = None;
        // For an incremental answer this read also deletes the announcement, which is what makes
        // the owner send its first piece.
        std::string bytes = TakeProperty(display_, window_, property_, &type);
        if (type == incr_) {
            fetch_ = Fetch::Incremental;  // the pieces follow as property changes
            incoming_.clear();
            return;
        }
        incoming_ = std::move(bytes);
        incomingType_ = type;
        fetch_ = Fetch::Done;
        received_.notify_all();
        return;
    }
    // TakeProperty's own deletions are reported here as well; only new values carry a piece.
    if (fetch_ != Fetch::Incremental || event.xproperty.atom != property_ ||
        event.xproperty.state != PropertyNewValue) {
        return;
    }
    Atom type = None;
    const std::string piece = TakeProperty(display_, window_, property_, &type);
    // An empty piece ends the transfer. `incomingType_` is left as the last piece with data set
    // it, so the caller still learns the real type.
    if (piece.empty()) {
        fetch_ = Fetch::Done;
        received_.notify_all();
        return;
    }
    incomingType_ = type;
    incoming_ += piece;
}

// Asks the owner for one target and waits for Receive to finish the job. It must not run on the
// serving thread, which has to deliver the answer, and the caller must not hold `lock_`. `fetch_`,
// `incoming_` and `property_` serve a single fetch at a time.
std::optional<std::string> SelectionClipboard::FetchAs(Atom selection, Atom target, Atom* type,
                                                       bool* timedOut) {
    std::unique_lock guard(lock_);
    // The lock is held from here until the wait releases it, so the answer cannot be handled
    // before this thread is ready for it.
    fetch_ = Fetch::Waiting;
    incoming_.clear();
    incomingType_ = None;
    XConvertSelection(display_, selection, target, property_, window_, CurrentTime);
    XFlush(display_);
    Poke();
    // The limit covers the whole answer, with all pieces of an incremental one. A refusal also
    // ends the wait, as Failed, so `timedOut` is set only for an owner that did not finish in
    // time.
    const bool finished = received_.wait_for(
        guard, kFetchLimit, [this] { return fetch_ == Fetch::Done || fetch_ == Fetch::Failed; });
    const bool done = finished && fetch_ == Fetch::Done;
    // Back to Idle in every case, so that Receive drops an answer arriving after the limit when no
    // other fetch has begun.
    fetch_ = Fetch::Idle;
    if (timedOut != nullptr) {
        *timedOut = !finished;
    }
    if (!done) {
        return std::nullopt;
    }
    *type = incomingType_;
    return std::move(incoming_);
}

// `timedOut` must not be null here, as it is read between the two attempts. Bytes of any type
// other than STRING are taken to be UTF-8.
std::optional<std::string> SelectionClipboard::FetchText(Atom selection, bool* timedOut) {
    // UTF-8 first; owners that know only the oldest text target answer STRING (Latin-1).
    Atom type = None;
    std::optional<std::string> bytes = FetchAs(selection, utf8_, &type, timedOut);
    // Only a refusal leads to the second attempt; an owner that did not answer would cost another
    // two seconds.
    if (!bytes && !*timedOut) {
        bytes = FetchAs(selection, XA_STRING, &type, timedOut);
    }
    if (bytes && type == XA_STRING) {
        return Utf8OfLatin1(*bytes);
    }
    return bytes;
}

// Empty optional means the process itself owns PRIMARY and should use its own text. An empty
// string means that nobody owns it or no text could be had.
std::optional<std::u16string> SelectionClipboard::FetchPrimary() {
    const ::Window owner = OwnerOf(XA_PRIMARY).owner;
    if (owner == window_) {
        return std::nullopt;
    }
    bool timedOut = false;
    const std::optional<std::string> bytes =
        owner == None ? std::nullopt : FetchText(XA_PRIMARY, &timedOut);
    return ToUtf16(bytes.value_or(std::string()), CP_UTF8);
}

// Empty optional tells the caller to keep what it holds: no foreign owner, nothing new, or no
// answer. An empty vector is different: another client owns the clipboard but offers nothing
// usable, so the old content is gone.
std::optional<std::vector<ClipboardItem>> SelectionClipboard::FetchForeign() {
    const Ownership ownership = OwnerOf(clipboard_);
    if (ownership.owner == None || ownership.owner == window_) {
        return std::nullopt;
    }
    if (ownerEventBase_ >= 0) {
        std::lock_guard guard(lock_);
        if (fetchedChange_ == ownership.changes) {
            return std::nullopt;  // the owner's data was taken since it took the clipboard
        }
    }
    std::vector<ClipboardItem> items;
    Atom type = None;
    bool timedOut = false;
    std::optional<std::string> bytes = FetchText(clipboard_, &timedOut);
    std::string seen;  // every format's bytes, to tell whether anything changed
    if (bytes) {
        const std::string utf8 = std::move(*bytes);
        std::u16string text = ToUtf16(utf8, CP_UTF8);
        // CF_UNICODETEXT data ends with a NUL, which counts in the size: "hi" becomes 6 bytes.
        text.push_back(u'\0');
        ClipboardItem item{CF_UNICODETEXT, std::vector<BYTE>(text.size() * 2)};
        std::memcpy(item.bytes.data(), text.data(), item.bytes.size());
        items.push_back(std::move(item));
        // The length in front keeps the joined entries unambiguous, whatever bytes they hold: "hi"
        // gives "text:2:hi".
        seen = "text:" + std::to_string(utf8.size()) + ":" + utf8;
    }
    // An owner that does not answer at all is not asked for more.
    for (const auto& [format, atom] :
         timedOut ? std::vector<std::pair<UINT, Atom>>{} : RegisteredTargets()) {
        std::optional<std::string> data = FetchAs(clipboard_, atom, &type, &timedOut);
        // Stops at the first format that gets no answer but keeps the items fetched so far.
        if (timedOut) {
            break;
        }
        // Data counts only if it comes back under the type that was asked for; an answer of
        // another type is passed over.
        if (data && type == atom) {
            seen += std::to_string(format) + ":" + std::to_string(data->size()) + ":" + *data;
            items.push_back(ClipboardItem{format, std::vector<BYTE>(data->begin(), data->end())});
        }
    }
    // An owner that answered, but with nothing the process knows, holds the clipboard all the
    // same: what the process held before is gone.
    if (items.empty() && timedOut) {
        return std::nullopt;
    }
    {
        std::lock_guard guard(lock_);
        // This is the count read before the fetch began. If the owner changed meanwhile, the
        // current count is higher and the next call fetches again.
        fetchedChange_ = ownership.changes;
        // Catches an owner that took the clipboard again with the same content, and repeated calls
        // when no owner reports are available.
        if (lastForeign_ && *lastForeign_ == seen) {
            return std::nullopt;  // what the process holds is still current
        }
        lastForeign_ = seen;
    }
    return items;
}

}  // namespace platform::x11
