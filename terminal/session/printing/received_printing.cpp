// Pass-through printing one character at a time.
#include "terminal/session/printing/received_printing.h"

bool PrintReceivedByCharacters(IPrinterStream& stream, IHostLink& link) {
    const std::span<const platform::BYTE> received = link.GetReceivedBytes();
    for (std::size_t i = 0; i < received.size(); ++i) {
        if (!stream.PutChar(received[i], 0)) {
            link.ConsumeReceivedBytes(i + 1);
            return false;
        }
    }
    link.ConsumeReceivedBytes(received.size());
    return true;
}
