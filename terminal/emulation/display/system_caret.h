// SystemCaret: the one caret of the process, shared by every view that uses the system
// caret in place of a drawn cursor.
//
// The platform's caret calls are not idempotent: destroying a caret that was never made,
// or hiding a hidden caret, upsets its show count. SystemCaret keeps two marks around them:
// whether the caret was created, and whether it is hidden (set at first). Used only from
// user-interface threads, and not locked.
#pragma once

// The platform's caret calls that SystemCaret wraps.
class ICaretPlatform {
public:
    virtual ~ICaretPlatform() = default;
    // A solid caret of width x height.
    virtual void Create(int width, int height) = 0;
    virtual void Destroy() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(int x, int y) = 0;
};

class SystemCaret {
public:
    explicit SystemCaret(ICaretPlatform& platform) : platform_(platform) {}

    // Creates the caret once; a later call while it exists does nothing.
    void CreateSystemCaret(int width, int height);
    // Destroys the caret only when it was created; it is then hidden.
    void DestroySystemCaret();
    void ShowSystemCaret();
    // Hides the caret only when it is not already hidden.
    void HideSystemCaret();
    void SetSystemCaretPos(int x, int y);

    bool IsCreated() const { return created_; }
    bool IsHidden() const { return hidden_; }

private:
    ICaretPlatform& platform_;
    bool created_ = false;
    bool hidden_ = true;
};
