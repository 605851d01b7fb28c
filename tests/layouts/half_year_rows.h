#pragma once

// Where the wall and the desk half-year calendars put a date's texts, for prints recorded at
// 254 dpi, where one device unit is one tenth of a millimetre of the layout.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/number_text.h"
#include "output/recording_canvas.h"

namespace orvalo::half_year_test {

inline constexpr int kUnitDpi = 254;

// The wall calendar: months 1-6 on the first sheet, 7-12 on the second, one band a month, the
// days running across the band.
namespace wall {

inline double BandTop(int band) { return 200 + 428.3 * (band - 1); }
inline int DayX(int day) { return 1633 - 45 * day; }

// The texts of one day row, in drawing order: number, weekday, day text, week number.
inline std::vector<TextOp> RowTexts(const Recording& rec, int page, int band, int day) {
    std::vector<TextOp> row;
    for (const TextOp& t : rec.pages.at(static_cast<std::size_t>(page)).All<TextOp>()) {
        if (t.x == DayX(day) && t.y >= BandTop(band) && t.y < BandTop(band + 1)) row.push_back(t);
    }
    return row;
}

// Where a day text starts along its row.
inline double DayTextY(int band) { return 428.3 * band - 123.3; }

}  // namespace wall

// The desk calendar: one sheet, January to June on the lower face, July to December on the
// upper one turned by 180 degrees, one column a month.
namespace desk {

inline constexpr double kPitch = 283.33;
inline constexpr double kRow = 29.838;

inline bool Lower(const TextOp& t) { return t.y > 1485; }

// The day-number text of day d in column c of a face (month c or c + 6).
inline const TextOp* DayNumber(const Recording& trace, bool lower, int column, int day) {
    for (const TextOp& t : trace.pages.at(0).All<TextOp>()) {
        if (Lower(t) != lower || t.text != NumText(day)) continue;
        if (t.font.height != 20) continue;
        const double end = lower ? column * kPitch - 56 : 1900 - column * kPitch + 256;
        const double y = lower ? 1822 + day * kRow : 1148 - day * kRow;
        const int drawnEnd = lower ? t.x + t.width : t.x - t.width;
        if (std::abs(drawnEnd - end) <= 1 && std::abs(t.y - y) <= 1) return &t;
    }
    return nullptr;
}

// The texts of one row of one column, in drawing order (number, weekday, text, week number).
inline std::vector<TextOp> RowTexts(const Recording& trace, bool lower, int column, int day) {
    std::vector<TextOp> row;
    const double y = lower ? 1822 + day * kRow : 1148 - day * kRow;
    const double left = lower ? 200 + (column - 1) * kPitch : 1900 - column * kPitch;
    for (const TextOp& t : trace.pages.at(0).All<TextOp>()) {
        if (Lower(t) == lower && std::abs(t.y - y) <= 1 &&
            std::min(t.x, lower ? t.x + t.width : t.x - t.width) >= left - 1 &&
            std::max(t.x, lower ? t.x + t.width : t.x - t.width) <= left + kPitch + 1)
            row.push_back(t);
    }
    return row;
}

// Where a day text starts across its column.
inline double DayTextX(bool lower, int column) {
    return lower ? column * kPitch - 5 : 1900 - column * kPitch + 205;
}

}  // namespace desk

}  // namespace orvalo::half_year_test
