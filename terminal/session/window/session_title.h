// SessionTitle: a session's title (the tab label) and the window title made from it.
//
// A title set with lock (by the user renaming the tab, or by a script) locks it: later
// changes without lock (the host's title sequence, the document's state updates) leave it
// as it is. The window title is the title, followed by " - " and the application's name
// when decoration is asked and the session does not use a title-bar template. While the
// session holds no connection the frame shows " - not connected" after the title part.
#pragma once

#include <string>
#include <string_view>

class SessionTitle {
public:
    // Stores the text as the title unless the title is locked and lock is not set; lock
    // then locks it. The window title is rebuilt from the title either way: decorated
    // (text + " - " + application name) when decorate is set and useTitleBar is off.
    void SetTitle(std::u16string_view text, bool decorate, bool lock, bool useTitleBar,
                  std::u16string_view applicationName);
    // Clears the lock (a configuration applied with the reset of the title).
    void Unlock() { locked_ = false; }

    const std::u16string& GetTitle() const { return title_; }
    bool IsLocked() const { return locked_; }
    // The window title as the frame shows it: unchanged while connected; otherwise with
    // " - not connected" inserted before " - " + application name when the window title
    // holds that, else appended.
    std::u16string GetWindowTitle(bool connected, std::u16string_view applicationName) const;

private:
    std::u16string title_;
    std::u16string windowTitle_;
    bool locked_ = false;
};
