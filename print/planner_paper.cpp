#include "print/planner_paper.h"

namespace orvalo {

PlannerPaper PlannerPaperOf(std::string_view text) {
    if (text == kTwoOnA4Text) return PlannerPaper::TwoOnA4;
    if (text == kTwoOnA4DuplexText) return PlannerPaper::TwoOnA4Duplex;
    if (text == kTabletText) return PlannerPaper::Tablet;
    return PlannerPaper::A5;
}

std::string_view PlannerPaperEntryText(PlannerPaper paper) {
    switch (paper) {
        case PlannerPaper::TwoOnA4:
            return kTwoOnA4Text;
        case PlannerPaper::TwoOnA4Duplex:
            return kTwoOnA4DuplexText;
        case PlannerPaper::Tablet:
            return kTabletText;
        case PlannerPaper::A5:
            break;
    }
    return {};
}

std::optional<PlannerPaper> PlannerPaperOfWord(std::string_view word) {
    if (word == kA5Text) return PlannerPaper::A5;
    if (word == kTwoOnA4Text) return PlannerPaper::TwoOnA4;
    if (word == kTwoOnA4DuplexText) return PlannerPaper::TwoOnA4Duplex;
    if (word == kTabletText) return PlannerPaper::Tablet;
    return std::nullopt;
}

PlannerPaper PrintedPaper(const Document& doc) {
    if (!IsPlannerKind(doc.CalendarKindValue())) return PlannerPaper::A5;
    return PlannerPaperOf(doc.holidayChoices.Entry(kPlannerPaperEntry));
}

}  // namespace orvalo
