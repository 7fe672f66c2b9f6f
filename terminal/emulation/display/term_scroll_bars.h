// ITermScrollBars: the view's scroll bars, one of the view's roles: the vertical bar over
// the scrollback and the horizontal bar over the columns, whose ranges the view works out
// from the display's positions. NullTermScrollBars is the role of a window without bars.
//
// Everything is called on the user-interface thread of the view's window.
#pragma once

class ITermScrollBars {
public:
    virtual ~ITermScrollBars() = default;

    virtual void SetVerticalScrollPos(int position) = 0;
    // Brings the range of a bar up to date from the display's positions.
    virtual void UpdateVerticalScrollBar() = 0;
    virtual void UpdateHorizontalScrollBar() = 0;
    virtual void SetHorizontalScrollPos(int position) = 0;
};

class NullTermScrollBars final : public ITermScrollBars {
public:
    void SetVerticalScrollPos(int) override {}
    void UpdateVerticalScrollBar() override {}
    void UpdateHorizontalScrollBar() override {}
    void SetHorizontalScrollPos(int) override {}
};
