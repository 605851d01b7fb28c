// orvalo-render --state: one state's public holidays for one run, kalender.par untouched.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/render_process.h"
#include "tests/calendar/public_holidays_by_law.h"

namespace orvalo {
namespace {

namespace law = holiday_law;

using Result = test::RenderRun;

class RenderState : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    Result Run(const std::vector<std::string>& args) const {
        return test::RunRender(args, dir_.path().toStdString());
    }

    std::string WriteCalendar(int year) const {
        Document doc;
        doc.table.SetSlot(slot::kYear, std::to_string(year));
        doc.table.SetSlot(slot::kCalendarKind, "1");
        const std::string path = Path("k" + std::to_string(year) + ".kal");
        EXPECT_EQ(SaveCalendarFile(doc, path), FileResult::Ok);
        return path;
    }

    // Every holiday switch on, the new ones included: the preset has to switch off as well.
    std::string WriteEverySwitchOn() const {
        HolidayChoices choices;
        for (int k = 1; k <= 22; ++k) choices.SetEntry(k, "ja");
        const std::string path = Path("kalender.par");
        EXPECT_EQ(SaveParameterFile(choices, path), FileResult::Ok);
        return path;
    }

    static std::string Bytes(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir_;
};

// "1.1. Mo|Neujahr|..." lines: the dates, Monday to Saturday, named with a legal holiday.
std::set<std::string> MarkedWorkdays(const std::string& days) {
    std::set<std::string> marked;
    std::size_t start = 0;
    while (start < days.size()) {
        std::size_t end = days.find('\n', start);
        if (end == std::string::npos) end = days.size();
        const std::string line = days.substr(start, end - start);
        start = end + 1;
        const std::size_t bar = line.find('|');
        const std::size_t blank = line.find(' ');
        if (bar == std::string::npos || blank == std::string::npos) continue;
        const std::string weekday = line.substr(blank + 1, bar - blank - 1);
        const std::string name = line.substr(bar + 1, line.find('|', bar + 1) - bar - 1);
        if (weekday != "So" && law::IsLegalHolidayName(name)) marked.insert(line.substr(0, blank));
    }
    return marked;
}

TEST_F(RenderState, DaysMarkTheStatesPublicHolidays) {
    const std::string par = WriteEverySwitchOn();
    const std::string parBefore = Bytes(par);
    // Early and late Easter, leap years, Christmas on a Sunday and a Saturday.
    for (int year : {2023, 2024, 2025, 2026, 2027, 2032, 2038}) {
        const std::string kal = WriteCalendar(year);
        for (const law::StateLaw& state : law::StateLaws()) {
            const Result r = Run({kal, "--days", "--state", std::string(state.code)});
            ASSERT_EQ(r.exitCode, 0) << state.code << ' ' << year << ": " << r.err;
            EXPECT_EQ(MarkedWorkdays(r.out), law::WorkdayHolidays(state, year))
                << state.code << ' ' << year;
        }
    }
    EXPECT_EQ(Bytes(par), parBefore);
}

TEST_F(RenderState, UnknownStatesExitWith2NamingTheValidCodes) {
    const std::string kal = WriteCalendar(2026);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{kal, "--days", "--state", "XX"},
          std::vector<std::string>{kal, "--days", "--state", "by"},
          std::vector<std::string>{kal, "--days", "--state"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.err.find("BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace orvalo
