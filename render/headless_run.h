#pragma once

#include <string>

#include "document/document.h"
#include "output/page_canvas.h"
#include "output/picture_decoder.h"
#include "output/printer_port.h"
#include "output/recording_canvas.h"
#include "pdf/pdf_printer.h"
#include "print/job_services.h"

namespace orvalo {

// A print without a window: the print command (both sheet sides of the wall calendar,
// FirstMonth and LastMonth as the printer settings window leaves them, pictures from a fresh
// state) or the alignment test page, onto the virtual printer of HeadlessPrinterPage.
struct HeadlessPrint {
    int dpi = 600;
    bool testCorner = false;
    // Where relative picture paths are found from, as the program finds them with the
    // calendar's folder current; empty: the current folder.
    std::string pictureFolder = {};
    // "Monate von … bis …": months of the year (3 = März); 0 and 0 print all of them.
    double firstMonth = 0;
    double lastMonth = 0;
};

// A preview redraw without a window: onto the preview window's surface (540 x 748 pixels of a
// 96-dpi screen) at zoom 1, 2 or 3 and the given scroll positions.
struct HeadlessPreview {
    int zoom = 2;
    double scrollX = 0;
    double scrollY = 0;
    std::string pictureFolder = {};  // as for a print
};

// The virtual printer's page for the document's product; the test page is A4 whatever the
// product.
DeviceInfo HeadlessPrinterPage(const Document& doc, const HeadlessPrint& print);

// Pictures other than BMP files are read by decoder.
void PrintHeadless(Document& doc, PrinterPort& printer, JobServices& services,
                   PictureDecoder& decoder, const HeadlessPrint& print);
void PreviewHeadless(Document& doc, PageCanvas& canvas, JobServices& services,
                     PictureDecoder& decoder, const HeadlessPreview& preview);

// The same runs recorded, texts measured as the printers measure them.
void RecordPrint(Document& doc, Recording& into, JobServices& services, PictureDecoder& decoder,
                 const HeadlessPrint& print);
void RecordPreview(Document& doc, Recording& into, JobServices& services, PictureDecoder& decoder,
                   const HeadlessPreview& preview);

// The print into one PDF file at path.
struct PdfPrint {
    PdfResult result = PdfResult::Empty;
    int pages = 0;
};
// The calendar file's name titles a PDF whose heading is empty.
PdfPrint PrintPdf(Document& doc, const std::string& path, JobServices& services,
                  PictureDecoder& decoder, const HeadlessPrint& print,
                  std::string_view calendarFile = {});

}  // namespace orvalo
