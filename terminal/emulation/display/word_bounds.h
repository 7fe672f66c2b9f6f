// IWordBounds: the session's word classes as the selection asks for them, the first and
// last column of the word around a cell. The shown session (IDisplaySession) answers them.
#pragma once

class IWordBounds {
public:
    virtual int GetWordStart(int row, int column) = 0;
    virtual int GetWordEnd(int row, int column) = 0;

protected:
    ~IWordBounds() = default;
};
