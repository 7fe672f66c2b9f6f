/*
 * Gives the connection object its default behaviour and its shared plumbing. Most operations here
 * are neutral answers (nothing done, false, null, an empty address) that a protocol's connection
 * overrides where it has something to offer. The constructor ties the receive buffer to the
 * notification sink, so that consumption notices come back through OnNotify, and the destructor
 * cuts that path first. The observer list is shared between threads and is used under its mutex.
 */
#include "terminal/session/connection/term_stream.h"

TermStream::TermStream() {
    notificationSink_.Create();
    buffer_.SetNoticeTarget(&notificationSink_);
}

// The sink's window goes before the members do, because a message dispatched later would reach an
// object that is partly destroyed.
TermStream::~TermStream() {
    StopNotifications();
}

void TermStream::WriteDiagnostic(int, const char16_t*, std::initializer_list<const char16_t*>) {}

int TermStream::WriteDirect(const char* bytes, int count) {
    return Write(bytes, count);
}

bool TermStream::OfferKey(platform::UINT, platform::UINT, platform::UINT) {
    return false;
}

void TermStream::SetSize(int, int) {}

void TermStream::GetLocalAddress(YUnicodeString& address, int& port) {
    address = YUnicodeString();
    port = 0;
}

void TermStream::GetRemoteAddress(YUnicodeString& address, int& port) {
    address = YUnicodeString();
    port = 0;
}

void TermStream::AbortOutput() {}
void TermStream::AreYouThere() {}
void TermStream::InterruptProcess() {}
void TermStream::Synch() {}
void TermStream::SendBreak() {}
void TermStream::FlushAgent() {}
void TermStream::FlushOutput() {}
void TermStream::SendKeepAlive() {}

int TermStream::GetTransferMode() {
    return transferMode_.load();
}

void TermStream::SetTransferMode(int mode) {
    transferMode_.store(mode);
}

void TermStream::OnSettingsChanged() {}
void TermStream::HostCommand(std::string_view) {}
void TermStream::RunConnectionCommand() {}

TermStream* TermStream::OpenChannel(ITermSession*) {
    return nullptr;
}

IPublicKeyAssistant* TermStream::GetPublicKeyAssistant() {
    return nullptr;
}

bool TermStream::CanOpenChannel() {
    return false;
}

bool TermStream::IsSecure() {
    return false;
}

void TermStream::SetTransformer(IEncodingTransformer* transformer) {
    transformer_ = transformer;
}

// An observer added twice takes two slots: it is called twice for each notice and needs two
// RemoveSink calls.
void TermStream::AddSink(ITermStreamSink* sink) {
    std::lock_guard<std::mutex> lock(sinksMutex_);
    for (int i = 0; i < sinks_.GetSize(); ++i) {
        if (sinks_[i] == nullptr) {
            sinks_[i] = sink;
            return;
        }
    }
    sinks_.Add(sink);
}

void TermStream::RemoveSink(ITermStreamSink* sink) {
    std::lock_guard<std::mutex> lock(sinksMutex_);
    for (int i = 0; i < sinks_.GetSize(); ++i) {
        if (sinks_[i] == sink) {
            sinks_[i] = nullptr;
            return;
        }
    }
}

void TermStream::NotifySinks() {
    std::lock_guard<std::mutex> lock(sinksMutex_);
    for (int i = 0; i < sinks_.GetSize(); ++i) {
        // RemoveSink leaves null slots behind, so each one is tested before the call.
        if (sinks_[i] != nullptr) {
            sinks_[i]->OnStreamReady();
        }
    }
}

platform::LRESULT TermStream::OnNotify(platform::UINT, platform::WPARAM, platform::LPARAM) {
    return 0;
}

void TermStream::OnTimer(platform::UINT_PTR) {}
