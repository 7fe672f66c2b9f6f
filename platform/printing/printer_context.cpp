// Printers' device contexts: the page's capabilities and the two kinds of page.
#include "platform/printing/printer_context.h"

#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/raster_context.h"
#include "platform/drawing/recording_context.h"

namespace platform {

// Ties a drawing surface to a printer's page: the factories size the surface to the printable area
// and PageCaps reports the same metrics, so what a caller measures matches what it can draw on.
// The open document ends with the context, whose destructor aborts a job that neither EndDoc nor
// AbortDoc has taken away.
PrinterPages::~PrinterPages() {
    if (job) {
        job->Abort();
    }
}

int PrinterPages::PageCaps(int index, int screen) const {
    switch (index) {
        case HORZRES:
            return page_.printableWidth;
        case VERTRES:
            return page_.printableHeight;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return page_.dotsPerInch;
        case PHYSICALWIDTH:
            return page_.physicalWidth;
        case PHYSICALHEIGHT:
            return page_.physicalHeight;
        case PHYSICALOFFSETX:
            return page_.offsetX;
        case PHYSICALOFFSETY:
            return page_.offsetY;
        default:
            // The value came from Base::DeviceCaps, so other capabilities stay those of the
            // underlying context.
            return screen;
    }
}

std::unique_ptr<DrawingContext> MakeRecordingPageContext(std::shared_ptr<DrawingLog> log,
                                                         const PageMetrics& page) {
    return std::make_unique<PrinterContext<RecordingContext>>(
        page, std::move(log), SIZE{page.printableWidth, page.printableHeight}, 0);
}

std::unique_ptr<DrawingContext> MakeRasterPageContext(const PageMetrics& page) {
    // FilePrintJob::AddPage restores this same white after each page.
    auto surface =
        std::make_shared<PixelImage>(page.printableWidth, page.printableHeight, 0xFFFFFFFFu);
    return std::make_unique<PrinterContext<RasterContext>>(page, std::move(surface), false);
}

}  // namespace platform
