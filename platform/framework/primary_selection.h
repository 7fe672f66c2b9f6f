// The primary selection: the text a person selected last, which a middle click pastes, in
// this program and in others (X11's PRIMARY selection, beside the clipboard's CLIPBOARD).
// A back end shares it with other programs; without one it lives in the process alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class PrimarySelectionBackend {
public:
    virtual ~PrimarySelectionBackend() = default;

    // The process selected this text (empty: it selects nothing any more); the back end
    // offers it to other programs until another program selects text.
    virtual void PublishPrimary(std::u16string_view text) = 0;
    // The text another program selected since (empty when no program holds a selection),
    // or nothing while the process's own text is the selection.
    virtual std::optional<std::u16string> FetchPrimary() = 0;
};

// Installs the back end (null: none). The caller keeps it alive while it is installed.
void SetPrimarySelectionBackend(PrimarySelectionBackend* backend);

// Makes the text the primary selection.
void SetPrimarySelectionText(std::u16string_view text);
// The primary selection's text: the process's own, or another program's.
std::u16string GetPrimarySelectionText();

}  // namespace platform
