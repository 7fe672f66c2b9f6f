// Message maps: each class of the framework that handles messages keeps a static table of
// entries, chained to its base class's table. An entry says what it handles (a window
// message, a command or a range of command ids, a control's notification, a notification
// or message reflected back to the control that sent it, an update request for a command,
// a thread message) and which member function handles it.
//
// A class declares its map with ONDREL_DECLARE_MESSAGE_MAP() and defines ThisMessageMap():
//
//   const MessageMap* MyView::ThisMessageMap() {
//       static const MessageMapEntry entries[] = {
//           MapCommand<&MyView::OnEditCopy>(ID_EDIT_COPY),
//           MapUpdateCommand<&MyView::OnUpdateEditCopy>(ID_EDIT_COPY),
//           MapMessage<&MyView::OnSize>(WM_SIZE),
//       };
//       static const MessageMap map = MessageMap::Of<View>(entries);
//       return &map;
//   }
//
// Handlers take the form their entry calls for:
//   window and reflected messages   LRESULT Handler(WPARAM, LPARAM)
//   thread messages                 void Handler(WPARAM, LPARAM)
//   commands, control notifications void Handler()  or, for ranges, void Handler(UINT id)
//   notifications (WM_NOTIFY)       void Handler(NMHDR*, LRESULT*)  or  (UINT id, NMHDR*, LRESULT*)
//   update requests                 void Handler(CmdUI*)
// The first entry of a table that matches wins; a class's table is searched before its
// base's.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/framework/framework_messages.h"
#include "platform/types.h"

namespace platform {

class CmdTarget;
class CmdUI;

enum class MapEntryKind : BYTE {
    Message,           // a window message
    Command,           // WM_COMMAND with a notification code, ids first..last
    UpdateCommand,     // an update request for the commands first..last
    Notify,            // WM_NOTIFY with a code from the controls first..last
    ReflectedCommand,  // WM_COMMAND notification code, handled by the control that sent it
    ReflectedNotify,   // WM_NOTIFY code, handled by the control that sent it
    ReflectedMessage,  // a message about a control (WM_CTLCOLORSTATIC, say), handled by it
    ThreadMessage,     // a message posted to the thread (no window)
};

// What a handler is called with.
struct HandlerCall {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;
    NMHDR* header = nullptr;
    LRESULT* result = nullptr;
    CmdUI* cmdUI = nullptr;
};

using HandlerThunk = LRESULT (*)(CmdTarget& target, HandlerCall& call);

struct MessageMapEntry {
    MapEntryKind kind;
    UINT message;  // the message (Message, ReflectedMessage, ThreadMessage)
    UINT code;     // the notification code (Command, Notify and their reflected forms)
    UINT firstId;
    UINT lastId;
    HandlerThunk handler;
};

struct MessageMap {
    const MessageMap* (*base)();  // null for the root
    const MessageMapEntry* entries;
    std::size_t count;

    template <class Base, std::size_t N>
    static MessageMap Of(const MessageMapEntry (&table)[N]) {
        return MessageMap{&Base::ThisMessageMap, table, N};
    }
};

namespace message_map_detail {

template <class Method>
struct MemberOf;
template <class Class, class Function>
struct MemberOf<Function Class::*> {
    using type = Class;
};

// Calls the member function in the form its signature takes.
template <auto Method>
LRESULT Invoke(CmdTarget& target, HandlerCall& call) {
    using Class = typename MemberOf<decltype(Method)>::type;
    Class& object = static_cast<Class&>(target);
    using M = decltype(Method);
    if constexpr (std::is_invocable_r_v<LRESULT, M, Class&, WPARAM, LPARAM>) {
        return (object.*Method)(call.wParam, call.lParam);
    } else if constexpr (std::is_invocable_v<M, Class&, WPARAM, LPARAM>) {
        (object.*Method)(call.wParam, call.lParam);
    } else if constexpr (std::is_invocable_v<M, Class&, UINT, NMHDR*, LRESULT*>) {
        (object.*Method)(call.id, call.header, call.result);
    } else if constexpr (std::is_invocable_v<M, Class&, NMHDR*, LRESULT*>) {
        (object.*Method)(call.header, call.result);
    } else if constexpr (std::is_invocable_v<M, Class&, CmdUI*>) {
        (object.*Method)(call.cmdUI);
    } else if constexpr (std::is_invocable_v<M, Class&, UINT>) {
        (object.*Method)(call.id);
    } else {
        static_assert(std::is_invocable_v<M, Class&>, "a handler of an unknown form");
        (object.*Method)();
    }
    return 0;
}

}  // namespace message_map_detail

template <auto Method>
constexpr MessageMapEntry MapMessage(UINT message) {
    return {MapEntryKind::Message, message, 0, 0, 0, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapThreadMessage(UINT message) {
    return {MapEntryKind::ThreadMessage, message, 0, 0, 0, &message_map_detail::Invoke<Method>};
}
// A command (menu item, accelerator, toolbar button, or a button's BN_CLICKED).
template <auto Method>
constexpr MessageMapEntry MapCommand(UINT id) {
    return {MapEntryKind::Command, WM_COMMAND, 0, id, id, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapCommandRange(UINT firstId, UINT lastId) {
    return {
        MapEntryKind::Command, WM_COMMAND, 0, firstId, lastId, &message_map_detail::Invoke<Method>};
}
// A control's WM_COMMAND notification (EN_CHANGE, say) at its parent.
template <auto Method>
constexpr MessageMapEntry MapControl(UINT code, UINT id) {
    return {MapEntryKind::Command, WM_COMMAND, code, id, id, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapUpdateCommand(UINT id) {
    return {MapEntryKind::UpdateCommand, 0, 0, id, id, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapUpdateCommandRange(UINT firstId, UINT lastId) {
    return {MapEntryKind::UpdateCommand,        0, 0, firstId, lastId,
            &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapNotify(UINT code, UINT id) {
    return {MapEntryKind::Notify, WM_NOTIFY, code, id, id, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapNotifyRange(UINT code, UINT firstId, UINT lastId) {
    return {MapEntryKind::Notify,
            WM_NOTIFY,
            code,
            firstId,
            lastId,
            &message_map_detail::Invoke<Method>};
}
// Entries of a control for what its parent hands back to it.
template <auto Method>
constexpr MessageMapEntry MapReflectedCommand(UINT code) {
    return {MapEntryKind::ReflectedCommand,     WM_COMMAND, code, 0, 0,
            &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapReflectedNotify(UINT code) {
    return {MapEntryKind::ReflectedNotify,      WM_NOTIFY, code, 0, 0,
            &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageMapEntry MapReflectedMessage(UINT message) {
    return {MapEntryKind::ReflectedMessage, message, 0, 0, 0, &message_map_detail::Invoke<Method>};
}

}  // namespace platform

// Declares a class's message map (inside the class, in a public section or any).
#define ONDREL_DECLARE_MESSAGE_MAP()                               \
public:                                                            \
    static const ::platform::MessageMap* ThisMessageMap();         \
    const ::platform::MessageMap* GetMessageMap() const override { \
        return ThisMessageMap();                                   \
    }                                                              \
                                                                   \
private:
