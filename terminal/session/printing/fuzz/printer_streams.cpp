// Fuzzes pass-through printing with what a host sends while the printer controller is on:
// the bytes go in two passes (split where the second byte says) to the raw printer, the
// page printer (both on the recording print back end) and a printer port without a port.
//
// The first byte picks the emulation (a Wyse one when odd). Checks: every stream leaves
// the same bytes unread, namely those after the first end sequence (or none); the raw
// printer's job holds exactly the bytes before that end sequence.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/drawing/gdi_objects.h"
#include "platform/printing/recording_print_backend.h"
#include "terminal/session/printing/printer_port_stream.h"
#include "terminal/session/printing/printer_stream.h"
#include "terminal/session/printing/raw_printer_stream.h"

namespace {

class FuzzPrintSession : public IPrintSession {
public:
    PrintSettings GetPrintSettings() override { return {}; }
    int SelectPrinter(std::u16string_view, int, int, int) override { return 0; }
    void ReportPrintFailure(const PrinterMessage&, const std::vector<std::u16string>&) override {}
    void ShowPrintMessage(std::u16string_view) override {}
    void ShowPrintStatus(std::u16string_view) override {}
    void SetSelectionPause(bool) override {}
};

class FuzzReceiveSource : public IReceiveSource {
public:
    std::string unread;
    std::span<const platform::BYTE> Read() override {
        return {reinterpret_cast<const platform::BYTE*>(unread.data()), unread.size()};
    }
    void Consume(std::size_t count) override {
        if (count > unread.size()) {
            std::abort();
        }
        unread.erase(0, count);
    }
};

// Feeds the data in two passes (the second only while the controller goes on); what is
// left unread.
std::string FeedPrinterStream(IPrinterStream& stream, const std::string& data, std::size_t split) {
    FuzzReceiveSource link;
    link.unread = data.substr(0, split);
    if (stream.PrintReceived(link)) {
        link.unread += data.substr(split);
        stream.PrintReceived(link);
    } else {
        link.unread += data.substr(split);
    }
    return link.unread;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 14) {
        return 0;
    }
    // A back end of its own for each input, so that recorded jobs do not pile up.
    const auto backend =
        std::make_shared<platform::RecordingPrintBackend>(std::vector<std::u16string>{u"Laser"});
    platform::SetPrintBackend(backend);
    const std::string emulation = data[0] & 1 ? "WYSE60" : "VT100";
    const std::string received(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = received.empty() ? 0 : data[1] % (received.size() + 1);
    const ControllerEnd::Match end = ControllerEnd(emulation).Find(
        {reinterpret_cast<const platform::BYTE*>(received.data()), received.size()});
    const std::string after =
        end.length > 0 ? received.substr(end.position + end.length) : std::string();

    FuzzPrintSession session;
    std::string rawLeft;
    {
        RawPrinterStream raw(session, emulation, 0);
        rawLeft = FeedPrinterStream(raw, received, split);
    }
    const std::string rawPrinted = backend->Jobs().at(0)->data;
    platform::LOGFONTW font{};
    font.lfHeight = -12;
    PrinterStream page(session, PrintMargins{}, font, emulation, 0);
    PrinterPortStream port(session, u"", nullptr, nullptr, emulation);
    const std::string pageLeft = FeedPrinterStream(page, received, split);
    const std::string portLeft = FeedPrinterStream(port, received, split);

    const std::string expectedPrinted =
        end.length > 0 ? received.substr(0, end.position) : received;
    // Without an end, the port holds back a tail that may begin one.
    if (rawLeft != after || pageLeft != after || rawPrinted != expectedPrinted ||
        (end.length > 0 && portLeft != after) || (end.length == 0 && portLeft.size() > 3)) {
        std::abort();
    }
    return 0;
}
