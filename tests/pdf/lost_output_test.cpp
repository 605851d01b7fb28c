// A print whose output cannot be written at all, met through a real read-only file system:
// the user hears that first, and is not asked to insert the wall calendar's second sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layouts/layout_for_kind.h"
#include "pdf/system_printer.h"
#include "print/print_command.h"
#include "support/recording_services.h"
#include "support/required_parts.h"
#include "support/small_file_system.h"

namespace orvalo {
namespace {

std::string NoPrinter() { return {}; }

TEST(LostOutput, WallCalendarIntoAReadOnlyFolderStopsBeforeTheSecondSheet) {
    test::SmallFileSystem disk("lost_output");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    ASSERT_TRUE(disk.MakeReadOnly());

    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "1");
    doc.table.SetSlot(slot::kYear, "2027");
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    PrintJob job;
    PictureState pictures;
    RecordingServices services;
    SystemPrinter printer(disk.Path(""), NoPrinter);
    printer.BeginPrint(1, "familie.kal");
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
    const PdfPrintOutcome outcome = printer.EndPrint();

    EXPECT_EQ(outcome.result, PdfResult::Failed);
    EXPECT_EQ(outcome.failure, PdfFailure::CannotCreate);
    EXPECT_TRUE(std::none_of(services.log.begin(), services.log.end(), [](const std::string& l) {
        return l.find(kSecondSheetPrompt) != std::string::npos;
    }));
}

}  // namespace
}  // namespace orvalo
