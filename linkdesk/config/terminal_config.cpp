// The terminal configuration's copies and its screen size.
#include "linkdesk/config/terminal_config.h"

// Extends the option record's copying, checkpoint and rollback to the fields that are not options.
// The base handles the options, and this code carries the modes and the original size beside them.
TerminalConfig::TerminalConfig(const TerminalConfig& other) = default;

TerminalConfig& TerminalConfig::operator=(const TerminalConfig& other) {
    if (this == &other) {
        return *this;
    }
    AssignRows(other);
    userFontMapTable_ = other.userFontMapTable_;
    currentModes_ = other.currentModes_;
    originalRows_ = other.originalRows_;
    originalCols_ = other.originalCols_;
    acceleratorsBuilt_ = other.acceleratorsBuilt_;
    return *this;
}

TerminalConfig::~TerminalConfig() = default;

void TerminalConfig::Checkpoint() {
    OptionRecord::Checkpoint();
    checkpointModes_ = currentModes_;
    checkpointRows_ = originalRows_;
    checkpointCols_ = originalCols_;
    checkpointed_ = true;
}

void TerminalConfig::Rollback() {
    OptionRecord::Rollback();
    // Without an earlier Checkpoint the saved fields hold only their initial zeros, which must not
    // replace the real size.
    if (!checkpointed_) {
        return;
    }
    currentModes_ = checkpointModes_;
    originalRows_ = checkpointRows_;
    originalCols_ = checkpointCols_;
}

void TerminalConfig::SetRowsCols(int newRows, int newCols) {
    // Must run before the Set calls change what it compares. With 24x80 both loaded and current,
    // 30x100 becomes the original size too; had the rows been set to 40 meanwhile, the original
    // would stay 24x80.
    if (Get(opt::Rows) == originalRows_ && Get(opt::Cols) == originalCols_) {
        originalRows_ = newRows;
        originalCols_ = newCols;
    }
    Set(opt::Rows, newRows);
    Set(opt::Cols, newCols);
}
