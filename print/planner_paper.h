#pragma once

#include <optional>
#include <string_view>

#include "document/document.h"

namespace orvalo {

// The paper the planners are printed on: their own A5 pages, two of them on each side of an
// A4 sheet, for single-sided printing (cut and stacked) or for double-sided printing turned on
// the short edge, or the upright pages of a 10.3-inch tablet, one planner page each.
enum class PlannerPaper { A5, TwoOnA4, TwoOnA4Duplex, Tablet };

// The entry of kalender.par that keeps the choice: "a4-2", "a4-2-duplex", "tablet", empty = A5.
inline constexpr int kPlannerPaperEntry = ParameterEntryNumber("Papier");
inline constexpr std::string_view kTwoOnA4Text = "a4-2";
inline constexpr std::string_view kTwoOnA4DuplexText = "a4-2-duplex";
inline constexpr std::string_view kTabletText = "tablet";
inline constexpr std::string_view kA5Text = "a5";

// The tablet's page, upright: 10.3 inches across, 3 : 4.
inline constexpr double kTabletWidthMm = 157.8;
inline constexpr double kTabletHeightMm = 210.4;

// Only the exact words name a choice; anything else is A5.
PlannerPaper PlannerPaperOf(std::string_view text);
// What kalender.par keeps for a choice: empty for A5.
std::string_view PlannerPaperEntryText(PlannerPaper paper);
// A word as orvalo-render takes it ("a5", "a4-2", "a4-2-duplex", "tablet"); nullopt for any
// other.
std::optional<PlannerPaper> PlannerPaperOfWord(std::string_view word);

// The paper a print of the document goes on: the choice of kalender.par for the planners,
// A5 for them without one, and for every other product its own sheet (reported as A5).
PlannerPaper PrintedPaper(const Document& doc);

inline bool TwoOnA4(PlannerPaper paper) {
    return paper == PlannerPaper::TwoOnA4 || paper == PlannerPaper::TwoOnA4Duplex;
}

}  // namespace orvalo
