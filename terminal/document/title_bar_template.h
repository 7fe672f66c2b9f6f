// The "Title Bar" template of a session: its text with %s (the session's name), %h (the
// host), %p (the port), %u (the user) and %x (the caller's extra text) replaced, letters of
// either case, and %% for one percent sign. A percent sign before any other character, or
// last, gives nothing.
#pragma once

#include <string>
#include <string_view>

struct TitleBarFields {
    std::u16string session;
    std::u16string host;
    int port = 0;
    std::u16string user;
    std::u16string extra;
};

std::u16string ExpandTitleBarTemplate(std::u16string_view text, const TitleBarFields& fields);
