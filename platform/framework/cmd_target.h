// The base of every object that takes commands: a message map and command routing.
//
// A command request (a command to run, an update request for a command's user interface,
// or a control's notification) goes to OnCmdMsg. The base looks in the object's own map;
// the classes that route further override it: a view tries itself and then its document,
// a document itself and then its template, a frame its active view, itself and then the
// application, a dialog itself, its owner and then the application. OnCmdMsg returns true
// when some handler took the request.
#pragma once

#include "platform/framework/message_map.h"
#include "platform/types.h"

namespace platform {

struct CommandRequest {
    enum class Kind {
        Command,        // run the command `id` (code: the notification code)
        UpdateCommand,  // let the handler of `id` update `cmdUI`
        Notify,         // WM_NOTIFY `code` from control `id` (header, result)
    };
    Kind kind = Kind::Command;
    UINT id = 0;
    UINT code = 0;
    CmdUI* cmdUI = nullptr;
    NMHDR* header = nullptr;
    LRESULT* result = nullptr;
    // Only asks whether a handler exists; nothing is called.
    bool probe = false;
};

class CmdTarget {
public:
    CmdTarget() = default;
    virtual ~CmdTarget() = default;
    CmdTarget(const CmdTarget&) = delete;
    CmdTarget& operator=(const CmdTarget&) = delete;

    static const MessageMap* ThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    virtual bool OnCmdMsg(CommandRequest& request);

    // The first entry of the map chain of that kind for the message or code and id
    // (LookUpMessageMap).
    const MessageMapEntry* FindEntry(MapEntryKind kind, UINT message, UINT code, UINT id) const;

protected:
    // Looks the request up in this object's own map chain (no routing) and calls the handler.
    bool DispatchCommand(CommandRequest& request);
};

}  // namespace platform
