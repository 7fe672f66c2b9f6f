// Helpers of the drag-and-drop tests: a drop target that writes one line per call, and
// windows placed apart on the screen.
#pragma once

#include <functional>
#include <string>

#include "framework_test_support.h"
#include "platform/framework/ole_drop_target.h"
#include "platform/framework/wnd.h"
#include "platform/threads.h"

namespace platform::test {

// "L", "R", "S", "C", "A" for the buttons and keys of a drag's key state, "-" for none.
inline std::string KeyStateText(DWORD keys) {
    std::string text;
    text += (keys & MK_LBUTTON) != 0 ? "L" : "";
    text += (keys & MK_RBUTTON) != 0 ? "R" : "";
    text += (keys & MK_SHIFT) != 0 ? "S" : "";
    text += (keys & MK_CONTROL) != 0 ? "C" : "";
    text += (keys & MK_ALT) != 0 ? "A" : "";
    return text.empty() ? "-" : text;
}

inline std::string EffectText(DROPEFFECT effect) {
    switch (effect & ~DROPEFFECT_SCROLL) {
        case DROPEFFECT_NONE:
            return "none";
        case DROPEFFECT_COPY:
            return "copy";
        case DROPEFFECT_MOVE:
            return "move";
        case DROPEFFECT_LINK:
            return "link";
        default:
            return std::to_string(effect);
    }
}

// The effect the session tree chooses from the keys: copy with no key or Ctrl alone, move
// with Alt alone, none otherwise.
inline DROPEFFECT TreeEffect(DWORD keys) {
    switch (keys & (MK_SHIFT | MK_CONTROL | MK_ALT)) {
        case 0:
        case MK_CONTROL:
            return DROPEFFECT_COPY;
        case MK_ALT:
            return DROPEFFECT_MOVE;
        default:
            return DROPEFFECT_NONE;
    }
}

// Writes "enter <keys> <x>,<y>", "over ...", "leave" and "drop <effect> <x>,<y>" (client
// coordinates) and answers with `answer` of the key state; takes every drop.
class RecordingDropTarget : public OleDropTarget {
public:
    explicit RecordingDropTarget(EventLog& log,
                                 std::function<DROPEFFECT(DWORD)> answer = TreeEffect)
        : log_(log), answer_(std::move(answer)) {}

    DROPEFFECT OnDragEnter(Wnd*, OleDataObject*, DWORD keys, POINT point) override {
        return Answer("enter", keys, point);
    }
    DROPEFFECT OnDragOver(Wnd*, OleDataObject*, DWORD keys, POINT point) override {
        return Answer("over", keys, point);
    }
    void OnDragLeave(Wnd*) override { log_.Add("leave"); }
    bool OnDrop(Wnd*, OleDataObject*, DROPEFFECT effect, POINT point) override {
        log_.Add("drop " + EffectText(effect) + " " + PointText(point));
        return true;
    }

    // The thread that the last call came on.
    DWORD CallThread() const { return callThread_; }

private:
    static std::string PointText(POINT point) {
        return std::to_string(point.x) + "," + std::to_string(point.y);
    }
    DROPEFFECT Answer(const char* what, DWORD keys, POINT point) {
        callThread_ = GetCurrentThreadId();
        log_.Add(std::string(what) + " " + KeyStateText(keys) + " " + PointText(point));
        return answer_(keys);
    }

    EventLog& log_;
    std::function<DROPEFFECT(DWORD)> answer_;
    DWORD callThread_ = 0;
};

}  // namespace platform::test
