// The commands the terminal view handles, and the one it posts to its frame.
#pragma once

#include "platform/types.h"

namespace view_command {

inline constexpr platform::UINT kCopy = 57634;            // "&Copy"
inline constexpr platform::UINT kFind = 57636;            // "&Find..."
inline constexpr platform::UINT kPaste = 57637;           // "&Paste"
inline constexpr platform::UINT kCopyAndPaste = 32800;    // "C&opy and Paste"
inline constexpr platform::UINT kPrintScreen = 32803;     // "&Screen"
inline constexpr platform::UINT kPrintSelection = 32804;  // "Print Se&lection"
inline constexpr platform::UINT kSessionOptions = 32814;  // "&Session Options..."
inline constexpr platform::UINT kSelectAll = 32825;       // "Select &All"
inline constexpr platform::UINT kPasteQuotation = 32871;  // "Paste as &Quotation"
inline constexpr platform::UINT kOpenUrl = 32876;         // "&Open URL"
inline constexpr platform::UINT kReconnect = 32877;       // "&Reconnect"
inline constexpr platform::UINT kResetContextMenu = 32941;
inline constexpr platform::UINT kCloseTab = 32953;  // "&Close\tCtrl+F4"
// Posted to the frame by kResetContextMenu: the context-menu bar is made afresh.
inline constexpr platform::UINT kFrameResetContextMenu = 32106;

}  // namespace view_command
