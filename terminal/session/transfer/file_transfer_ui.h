// IFileTransferUI: the progress display of a running transfer, which its engine tells what
// happens (FileTransferScreen shows it in the session's terminal).
//
// The engine owns its display: it calls Begin when the transfer starts and End when it
// reaches its done or aborted state (End again from its destructor does nothing more).
// Everything runs on the user-interface thread of the session's window.
#pragma once

#include <cstdint>
#include <string>

class IFileTransferUI {
public:
    virtual ~IFileTransferUI() = default;

    // One more error (a damaged block, a time-out) for the progress line.
    virtual void OnError() = 0;
    // Bytes done of the current file: `start` is where this run began (a resumed file's
    // earlier part), `total` the file's size (0 when unknown).
    virtual void OnProgress(std::uint64_t start, std::uint64_t done, std::uint64_t total) = 0;
    // The name of the current file, as shown.
    virtual void SetFileName(const std::u16string& name) = 0;
    // The next file of a batch begins.
    virtual void OnNextFile() = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
};
