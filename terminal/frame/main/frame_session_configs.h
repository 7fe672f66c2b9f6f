// The settings of a window's sessions by which its frame sizes, places and shows itself: those
// of the active tab's session and of the first tab's (null: no document, or no such tab).
#pragma once

class IFrameDocument;
class SessionConfig;

SessionConfig* ActiveSessionConfig(IFrameDocument* document);
SessionConfig* FirstSessionConfig(IFrameDocument* document);
