#include "layouts/address_register.h"

#include <string>

#include "layouts/planner_page.h"

namespace orvalo {
namespace {

// Tenths of a millimetre, in the planner's page coordinates.
constexpr double kTitleX = 1930;
constexpr double kTitleY = 200;
constexpr double kLetterX = 1970;
constexpr double kLetterEndY = 1300;
constexpr double kTitleHeight = 50;
constexpr double kLetterHeight = 100;
constexpr int kPageCount = 24;

// A to W have a page each; X, Y and Z share the last one.
std::string LetterOfPage(int page) {
    if (page == kPageCount) return "X-Z";
    return std::string(1, static_cast<char>('A' + page - 1));
}

}  // namespace

void PrintAddressRegister(PrintRun& run, int copy) {
    const std::string& face = run.doc.FontName2;
    for (int page = 1; page <= kPageCount; ++page) {
        if (page == 1) run.MarkPage("Adressen");
        const std::string view = planner_page::AddressView(copy, page);
        run.NameView(view);
        run.Colour(colour::kBlack);
        run.Font(face, kTitleHeight, font_weight::kBold, planner_page::kAngle);
        planner_page::TextAt(run, kTitleX, kTitleY, "Adressenregister");
        run.Font(face, kLetterHeight, font_weight::kBold, planner_page::kAngle);
        const std::string letter = LetterOfPage(page);
        planner_page::TextEndingAt(run, kLetterX, kLetterEndY, letter);
        // The letter's cell leads to its page.
        const PageMapping& map = run.job.mapping;
        run.LinkDevice(map.X(kLetterX - kLetterHeight), map.Y(kLetterEndY, -run.Width(letter)),
                       map.X(kLetterX), map.Y(kLetterEndY), view);
        run.Colour(colour::kBlack);
        planner_page::DrawWritingLines(run, planner_page::LineGroup::kFour);
        planner_page::DrawCornerAndPunchMarks(run);
        planner_page::DrawHeaderRule(run);
        run.EndPrintedPage();
    }
}

}  // namespace orvalo
