// Message-map lookup and the own-map step of command routing.
#include "platform/framework/cmd_target.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map_lookup.h"

namespace platform {

// Looks a request up in the object's message map and calls the handler it finds. OnCmdMsg is the
// virtual entry and here does nothing but DispatchCommand, which searches through FindEntry and
// the virtual GetMessageMap, so an override of the latter puts a derived class's map in use.
const MessageMap* CmdTarget::ThisMessageMap() {
    static const MessageMap map{nullptr, nullptr, 0};
    return &map;
}

const MessageMap* CmdTarget::GetMessageMap() const {
    return ThisMessageMap();
}

const MessageMapEntry* CmdTarget::FindEntry(MapEntryKind kind, UINT message, UINT code,
                                            UINT id) const {
    return LookUpMessageMap(GetMessageMap(), kind, message, code, id);
}

bool CmdTarget::OnCmdMsg(CommandRequest& request) {
    return DispatchCommand(request);
}

bool CmdTarget::DispatchCommand(CommandRequest& request) {
    MapEntryKind kind = MapEntryKind::Command;
    if (request.kind == CommandRequest::Kind::UpdateCommand) {
        kind = MapEntryKind::UpdateCommand;
    } else if (request.kind == CommandRequest::Kind::Notify) {
        kind = MapEntryKind::Notify;
    }
    const MessageMapEntry* entry = FindEntry(kind, 0, request.code, request.id);
    if (entry == nullptr) {
        return false;
    }
    // A probe leaves before the handler runs and before cmdUI is touched, so asking changes
    // nothing.
    if (request.probe) {
        return true;
    }
    HandlerCall call;
    call.id = request.id;
    call.header = request.header;
    call.result = request.result;
    call.cmdUI = request.cmdUI;
    if (request.cmdUI != nullptr) {
        // An earlier target on the route may have left this true, which would make a handler that
        // takes the request look as if it had passed it on.
        request.cmdUI->continueRouting = false;
    }
    entry->handler(*this, call);
    // An update handler may pass the request on to the next target of the route.
    return request.cmdUI == nullptr || !request.cmdUI->continueRouting;
}

}  // namespace platform
