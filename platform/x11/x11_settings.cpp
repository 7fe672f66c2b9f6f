// The desktop's caret blink rate from its XSETTINGS manager.
#include "platform/x11/x11_settings.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <string>

#include "platform/framework/system_metrics.h"
#include "platform/synch.h"
#include "platform/window/window.h"

namespace platform::x11 {
namespace {

// Turns the record a settings manager publishes as a window property into the process's caret
// blink time. DesktopSettings finds the manager by the owner of a selection, Load fetches the
// property, and ParseXSettings walks it with a RecordReader into a map of integers from which the
// blink time is worked out. Handle takes the connection's events and runs Load again when one
// concerns the manager; owner_, set by Load, tells it whose events count.
constexpr unsigned char kIntegerSetting = 0;
constexpr unsigned char kStringSetting = 1;
constexpr unsigned char kColorSetting = 2;
// A record's header: the byte order, three unused bytes, the serial and the count.
constexpr std::size_t kRecordHeader = 12;
// The smallest setting: its type, an unused byte, a name length, the serial and a value.
constexpr std::size_t kSmallestSetting = 12;
// A whole blink of the desktops' defaults, when a manager gives no time.
constexpr long kDefaultBlinkCycle = 1200;

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
std::size_t Padded(std::size_t length) {
    return (length + 3) & ~std::size_t{3};
}

// A cursor over bytes it does not own. at_ never passes size_, so size_ - at_ cannot wrap, and a
// step that does not fit returns false without moving.
class RecordReader {
public:
    RecordReader(const unsigned char* bytes, std::size_t size, bool mostFirst)
        : bytes_(bytes), size_(size), mostFirst_(mostFirst) {}
    bool Skip(std::size_t count) {
        if (size_ - at_ < count) {
            return false;
        }
        at_ += count;
        return true;
    }
    bool Number(std::size_t width, unsigned long* value) {
        if (size_ - at_ < width) {
            return false;
        }
        *value = 0;
        for (std::size_t byte = 0; byte < width; ++byte) {
            // The bytes 01 02 read as 0x0102 with the most significant first, else as 0x0201.
            const std::size_t shift = 8 * (mostFirst_ ? width - 1 - byte : byte);
            *value |= static_cast<unsigned long>(bytes_[at_ + byte]) << shift;
        }
        at_ += width;
        return true;
    }
    bool Text(std::size_t length, std::string* text) {
        // The second test catches a length whose padding wraps: with a 32-bit size_t, 0xFFFFFFFF
        // pads to 0 and would pass the first.
        if (size_ - at_ < Padded(length) || Padded(length) < length) {
            return false;
        }
        text->assign(reinterpret_cast<const char*>(bytes_ + at_), length);
        at_ += Padded(length);
        return true;
    }
    std::size_t Left() const { return size_ - at_; }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    bool mostFirst_;
    std::size_t at_ = 0;
};

}  // namespace

bool ParseXSettings(const unsigned char* bytes, std::size_t size,
                    std::map<std::string, long>* integers) {
    if (bytes == nullptr || size < kRecordHeader || bytes[0] > 1) {
        return false;
    }
    RecordReader reader(bytes, size, bytes[0] == 1);
    unsigned long serial = 0;
    unsigned long count = 0;
    // The count is bounded by what the bytes can hold: with 28 left, at most 28 / 12 = 2 settings.
    if (!reader.Skip(4) || !reader.Number(4, &serial) || !reader.Number(4, &count) ||
        count > reader.Left() / kSmallestSetting) {
        return false;
    }
    // Filled apart, so that a record that breaks off halfway leaves the caller's map untouched.
    std::map<std::string, long> read;
    for (unsigned long setting = 0; setting < count; ++setting) {
        unsigned long type = 0;
        unsigned long nameLength = 0;
        std::string name;
        unsigned long changed = 0;
        if (!reader.Number(1, &type) || !reader.Skip(1) || !reader.Number(2, &nameLength) ||
            !reader.Text(nameLength, &name) || !reader.Number(4, &changed)) {
            return false;
        }
        if (type == kIntegerSetting) {
            unsigned long value = 0;
            if (!reader.Number(4, &value)) {
                return false;
            }
            // Going through 32 bits keeps the sign where long is wider: 0xFFFFFFFF becomes -1. A
            // repeated name keeps its last value.
            read[name] = static_cast<long>(static_cast<std::int32_t>(value));
        } else if (type == kStringSetting) {
            unsigned long length = 0;
            std::string text;
            // The text is dropped, but must be read to reach the next setting.
            if (!reader.Number(4, &length) || !reader.Text(length, &text)) {
                return false;
            }
        } else if (type != kColorSetting || !reader.Skip(8)) {
            return false;
        }
    }
    *integers = std::move(read);
    return true;
}

DesktopSettings::DesktopSettings(Display* display) : display_(display) {
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    selection_ = XInternAtom(display, selection.c_str(), False);
    settings_ = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    manager_ = XInternAtom(display, "MANAGER", False);
    // A new manager announces itself to the root window's structure listeners.
    XWindowAttributes root{};
    // XSelectInput replaces this client's whole mask, so the present one is fetched and added to.
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    XSelectInput(display, DefaultRootWindow(display), root.your_event_mask | StructureNotifyMask);
    Load();
}

bool DesktopSettings::Handle(const XEvent& event) {
    const bool newManager = event.type == ClientMessage && event.xclient.message_type == manager_ &&
                            static_cast<Atom>(event.xclient.data.l[1]) == selection_;
    // A destroyed manager also leads to Load, which finds its successor or clears owner_.
    const bool changed = owner_ != None && event.xany.window == owner_ &&
                         ((event.type == PropertyNotify && event.xproperty.atom == settings_) ||
                          event.type == DestroyNotify);
    if (!newManager && !changed) {
        return false;
    }
    Load();
    return true;
}

void DesktopSettings::Load() {
    owner_ = XGetSelectionOwner(display_, selection_);
    if (owner_ == None) {
        return;
    }
    // Watching starts before the property is read, so a change made after the read still brings an
    // event.
    XSelectInput(display_, owner_, PropertyChangeMask | StructureNotifyMask);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::map<std::string, long> integers;
    // The length is in four-byte units, so up to 262144 bytes are asked for; with format 8, count
    // is in bytes.
    const bool read = XGetWindowProperty(display_, owner_, settings_, 0, 1 << 16, False, settings_,
                                         &type, &format, &count, &after, &data) == Success &&
                      format == 8 && ParseXSettings(data, count, &integers);
    if (data != nullptr) {
        XFree(data);
    }
    if (!read) {
        return;
    }
    const auto blinks = integers.find("Net/CursorBlink");
    const auto cycle = integers.find("Net/CursorBlinkTime");
    // Starting from the present rate leaves it alone when neither setting is published.
    UINT blinkTime = GetCaretBlinkTime();
    if (blinks != integers.end() && blinks->second == 0) {
        blinkTime = INFINITE;
    } else if (cycle != integers.end() && cycle->second > 1) {
        // A cycle of 1200 gives 600; requiring more than 1 keeps the half from being 0.
        blinkTime = static_cast<UINT>(cycle->second / 2);
    } else if (blinks != integers.end()) {
        blinkTime = static_cast<UINT>(kDefaultBlinkCycle / 2);
    }
    // A change to some other setting also gets here, and must not notify the windows.
    if (blinkTime != GetCaretBlinkTime()) {
        SetCaretBlinkTime(blinkTime);
        NotifySettingChange(0, u"windows");
    }
}

}  // namespace platform::x11
