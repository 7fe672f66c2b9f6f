// The items of menu and toolbar definition files: YMenuToolbarItem (one menu item, toolbar
// button, separator or popup, a value), YMenuToolbar (an item with its ordered, owned
// children: a definition or a nested popup) and AcceleratorRep (one row of an accelerator
// table).
#pragma once

#include <memory>
#include <vector>

#include "foundation/strings.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/resources.h"
#include "platform/types.h"

// A bitmap loaded from a file for a toolbar button, deleted with its last holder.
class YMenuToolbarBitmap {
public:
    explicit YMenuToolbarBitmap(platform::HBITMAP handle) : handle_(handle) {}
    ~YMenuToolbarBitmap();
    YMenuToolbarBitmap(const YMenuToolbarBitmap&) = delete;
    YMenuToolbarBitmap& operator=(const YMenuToolbarBitmap&) = delete;
    platform::HBITMAP Get() const { return handle_; }

private:
    platform::HBITMAP handle_;
};

class YMenuToolbarItem {
public:
    // The id of a popup and of a separator.
    static constexpr int kPopupId = 16;
    static constexpr int kSeparatorId = 2048;

    YMenuToolbarItem() = default;
    YMenuToolbarItem(const YMenuToolbarItem&) = default;
    YMenuToolbarItem& operator=(const YMenuToolbarItem&) = default;
    virtual ~YMenuToolbarItem() = default;

    // The menu text (a popup's or definition's name), with an accelerator text after a tab.
    void SetLabel(const YUnicodeString& label) { label_ = label; }
    const YUnicodeString& GetLabel() const { return label_; }
    // The command id of the item's command name; for an action item the action's id.
    void SetBaseCommand(int command) { baseCommand_ = command; }
    int GetBaseCommand() const { return baseCommand_; }
    // The id the item gets on screen (16 a popup, 2048 a separator).
    void SetId(int id) { id_ = id; }
    int GetId() const { return id_; }
    // The command as written in the file.
    void SetCommandName(const YUnicodeString& name) { commandName_ = name; }
    const YUnicodeString& GetCommandName() const { return commandName_; }
    // The action's argument: the text to send, the script, the session.
    void SetArgument(const YUnicodeString& argument) { argument_ = argument; }
    const YUnicodeString& GetArgument() const { return argument_; }
    void SetTooltip(const YUnicodeString& tooltip) { tooltip_ = tooltip; }
    const YUnicodeString& GetTooltip() const { return tooltip_; }
    // The status-bar prompt.
    void SetPrompt(const YUnicodeString& prompt) { prompt_ = prompt; }
    const YUnicodeString& GetPrompt() const { return prompt_; }
    // A toolbar picture loaded from a file, shared by the item's copies; null when none.
    void SetBitmap(std::shared_ptr<YMenuToolbarBitmap> bitmap) { bitmap_ = std::move(bitmap); }
    const std::shared_ptr<YMenuToolbarBitmap>& GetBitmap() const { return bitmap_; }
    // A built-in toolbar image; -1 when none.
    void SetImageIndex(int index) { imageIndex_ = index; }
    int GetImageIndex() const { return imageIndex_; }
    // Key 0: no accelerator.
    void SetAccelerator(const platform::ACCEL& accelerator) { accelerator_ = accelerator; }
    const platform::ACCEL& GetAccelerator() const { return accelerator_; }
    // Set for OPEN_SESSION, OPEN_SESSION_TAB, RUN and SEND.
    void SetAction(bool action) { action_ = action; }
    bool IsAction() const { return action_; }

private:
    YUnicodeString label_;
    int baseCommand_ = 0;
    int id_ = 0;
    YUnicodeString commandName_;
    YUnicodeString argument_;
    YUnicodeString tooltip_;
    YUnicodeString prompt_;
    std::shared_ptr<YMenuToolbarBitmap> bitmap_;
    int imageIndex_ = -1;
    platform::ACCEL accelerator_{};
    bool action_ = false;
};

class YMenuToolbar : public YMenuToolbarItem {
public:
    YMenuToolbar() = default;
    YMenuToolbar(const YMenuToolbar&) = delete;
    YMenuToolbar& operator=(const YMenuToolbar&) = delete;
    ~YMenuToolbar() override = default;

    // Nested popups are YMenuToolbar children.
    void AddChild(std::unique_ptr<YMenuToolbarItem> child) {
        children_.push_back(std::move(child));
    }
    const std::vector<std::unique_ptr<YMenuToolbarItem>>& GetChildren() const { return children_; }

private:
    std::vector<std::unique_ptr<YMenuToolbarItem>> children_;
};

struct AcceleratorRep {
    char16_t key = 0;
    YUnicodeString modifiers;  // modifier words joined by "|"
};
