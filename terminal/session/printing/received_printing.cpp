// Pass-through printing one character at a time.
#include "terminal/session/printing/received_printing.h"

// Offers the received bytes to the stream in order and consumes them in one call at the end, when
// the span is no longer needed.
bool PrintReceivedByCharacters(IPrinterStream& stream, IReceiveSource& received) {
    const std::span<const platform::BYTE> bytes = received.Read();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!stream.PutChar(bytes[i], 0)) {
            received.Consume(i + 1);
            return false;
        }
    }
    received.Consume(bytes.size());
    return true;
}
