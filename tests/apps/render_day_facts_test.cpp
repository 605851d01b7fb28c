// orvalo-render --days with the switches of kalender.par that add facts to a day: the moon's
// phases as a sixth field, the further named days in the third.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

using Result = test::RenderRun;

class RenderDayFacts : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    std::string WriteCalendar(int year, const std::string& notes = {},
                              const std::string& kind = "1") const {
        Document doc;
        doc.table.SetSlot(slot::kYear, std::to_string(year));
        doc.table.SetSlot(slot::kCalendarKind, kind);
        doc.table.SetSlot(slot::kDayInfo, notes);
        doc.PrintHolidays = "an";
        const std::string path = Path("k" + std::to_string(year) + "_" + kind + ".kal");
        EXPECT_EQ(SaveCalendarFile(doc, path), FileResult::Ok);
        return path;
    }

    std::string WriteParameters(const std::string& name, const std::map<int, std::string>& set) {
        HolidayChoices choices;
        for (const auto& [entry, value] : set) choices.SetEntry(entry, value);
        const std::string path = Path(name);
        EXPECT_EQ(SaveParameterFile(choices, path), FileResult::Ok);
        return path;
    }

    std::string Days(const std::string& kal, const std::string& par) const {
        const Result r = test::RunRender({kal, "--days", "--par", par}, dir_.path().toStdString());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // The texts the product draws, one a line, from its trace.
    std::string DrawnTexts(const std::string& kal, const std::string& par) const {
        const std::string trace = Path("trace.txt");
        const Result r =
            test::RunRender({kal, "--trace", trace, "--par", par}, dir_.path().toStdString());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        QFile f(QString::fromStdString(trace));
        if (!f.open(QIODevice::ReadOnly)) return {};
        std::string texts;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("text ")) texts += line.mid(line.indexOf('"')).toStdString() + "\n";
        return texts;
    }

    QTemporaryDir dir_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The line of a date ("14.3."), or the empty text.
std::string LineOf(const std::vector<std::string>& lines, const std::string& date) {
    for (const std::string& line : lines)
        if (line.rfind(date + " ", 0) == 0) return line;
    return {};
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

TEST_F(RenderDayFacts, MoonPhasesAddASixthFieldOnlyWhenSwitchedOn) {
    const std::string kal = WriteCalendar(2025, "14.3. Chorprobe\r\n29.3. Fahrt");
    const std::string off = Days(kal, WriteParameters("leer.par", {}));
    ASSERT_FALSE(off.empty());
    // Anything but the exact "ja" leaves the lines as they are, byte for byte.
    for (const char* value : {"nein", "Ja", "ja ", "an"})
        EXPECT_EQ(Days(kal, WriteParameters("aus.par", {{32, value}})), off) << value;

    const std::vector<std::string> plain = Lines(off);
    const std::vector<std::string> withMoon =
        Lines(Days(kal, WriteParameters("an.par", {{32, "ja"}})));
    ASSERT_EQ(withMoon.size(), plain.size());
    std::map<std::string, int> phases;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The first five fields stay; the sixth is empty or one of the four phases.
        const std::size_t bar = withMoon[i].rfind('|');
        ASSERT_EQ(withMoon[i].substr(0, bar), plain[i]);
        ++phases[withMoon[i].substr(bar + 1)];
    }
    EXPECT_EQ(phases.size(), 5u);
    EXPECT_EQ(phases["Neumond"] + phases["Erstes Viertel"] + phases["Vollmond"] +
                  phases["Letztes Viertel"] + phases[""],
              365);
    EXPECT_GE(phases["Vollmond"], 12);
    EXPECT_LE(phases["Vollmond"], 13);

    struct Case {
        const char* date;
        const char* phase;
    };
    // Full moon 14 March 2025 06:55 UTC, new moon 29 March 10:58 UTC, a day before the
    // clock change; new moon 21 September 19:54 UTC, 21:54 CEST.
    const Case cases[] = {{"14.3.", "Vollmond"}, {"13.3.", ""},        {"29.3.", "Neumond"},
                          {"30.3.", ""},         {"21.9.", "Neumond"}, {"22.9.", ""}};
    for (const Case& c : cases) {
        const std::vector<std::string> f = Fields(LineOf(withMoon, c.date));
        ASSERT_EQ(f.size(), 6u) << c.date;
        EXPECT_EQ(f[5], c.phase) << c.date;
    }
    EXPECT_EQ(Fields(LineOf(withMoon, "14.3."))[3], "Chorprobe");
}

// The full moon of 23 April 2024 at 23:49 UTC is 01:49 CEST: the 24th in Germany.
TEST_F(RenderDayFacts, MoonPhaseStandsOnTheGermanDate) {
    const std::vector<std::string> lines =
        Lines(Days(WriteCalendar(2024), WriteParameters("an.par", {{32, "ja"}})));
    EXPECT_EQ(Fields(LineOf(lines, "24.4."))[5], "Vollmond");
    EXPECT_EQ(Fields(LineOf(lines, "23.4."))[5], "");
}

// "Weitere Gedenktage" (entry 33 "ja") fills the third field where no older named day
// stands; switched off the lines are those of old.
TEST_F(RenderDayFacts, FurtherNamedDaysFillTheThirdField) {
    const std::string kal = WriteCalendar(2025);
    const std::string off = Days(kal, WriteParameters("leer.par", {}));
    EXPECT_EQ(Days(kal, WriteParameters("aus.par", {{33, "nein"}})), off);
    const std::vector<std::string> plain = Lines(off);
    const std::vector<std::string> on = Lines(Days(kal, WriteParameters("an.par", {{33, "ja"}})));
    ASSERT_EQ(on.size(), plain.size());
    struct Case {
        const char* date;
        const char* named;
    };
    const Case cases[] = {
        {"14.2.", "Valentinstag"},
        {"27.2.", "Weiberfastnacht"},
        {"30.3.", "Beginn der Sommerzeit"},
        {"17.4.", "Gründonnerstag"},
        {"11.5.", "Muttertag"},
        {"5.10.", "Erntedankfest"},
        {"26.10.", "Ende der Sommerzeit"},
        {"11.11.", "Martinstag"},
        {"16.11.", "Volkstrauertag"},
        {"6.12.", "Nikolaus"},
        {"24.12.", "Heiliger Abend"},
    };
    std::map<std::string, std::string> expected;
    for (const Case& c : cases) expected[c.date] = c.named;
    for (std::size_t i = 0; i < on.size(); ++i) {
        std::vector<std::string> f = Fields(on[i]);
        const std::vector<std::string> old = Fields(plain[i]);
        ASSERT_EQ(f.size(), 5u) << on[i];
        const std::string date = f[0].substr(0, f[0].find(' '));
        const auto want = expected.find(date);
        if (want != expected.end()) {
            EXPECT_EQ(f[2], want->second) << date;
        } else {
            EXPECT_EQ(f[2], old[2]) << date;
        }
        // Nothing else of the line changes.
        f[2] = old[2];
        EXPECT_EQ(f, old) << date;
    }
}

// On paper the further named days stand where the products print named days: the half-year
// calendars, the picture calendars and the planners.
TEST_F(RenderDayFacts, FurtherNamedDaysArePrintedByEveryProductWithNamedDays) {
    const std::string off = WriteParameters("leer.par", {});
    const std::string on = WriteParameters("an.par", {{33, "ja"}});
    for (const char* kind : {"1", "2", "4", "5", "10"}) {
        const std::string kal = WriteCalendar(2025, {}, kind);
        const std::string without = DrawnTexts(kal, off);
        const std::string with = DrawnTexts(kal, on);
        ASSERT_FALSE(without.empty()) << kind;
        EXPECT_EQ(without.find("\"Martinstag\""), std::string::npos) << kind;
        EXPECT_NE(with.find("\"Martinstag\""), std::string::npos) << kind;
        EXPECT_NE(with.find("\"Muttertag\""), std::string::npos) << kind;
    }
}

// A range note marks every day from its first to its end date in the note field; the end
// date of the earlier form shows no stray ")", and a range over the year's end stops at
// 31 December.
TEST_F(RenderDayFacts, RangeNotesFillTheNoteFieldOfEachOfTheirDays) {
    const std::string kal = WriteCalendar(2025,
                                          "26.7. Sommerferien Thüringen (bis 4. September)\r\n"
                                          "5.2. Skifreizeit (bis 7.2.); 17:00 Chorprobe\r\n"
                                          "10.2. Chorprobe\r\n"
                                          "29.12. Weihnachtsferien (bis 5. Januar)");
    const std::vector<std::string> lines = Lines(Days(kal, WriteParameters("leer.par", {})));
    const std::string summer = "Sommerferien Thüringen (bis 4. September)";
    const std::string ski = "Skifreizeit (bis 7.2.)";
    const std::string winter = "Weihnachtsferien (bis 5. Januar)";
    std::map<std::string, std::string> expected = {
        {"5.2.", ski + "; 17:00 Chorprobe"}, {"6.2.", ski}, {"7.2.", ski}, {"10.2.", "Chorprobe"}};
    for (int day = 26; day <= 31; ++day) expected[std::to_string(day) + ".7."] = summer;
    for (int day = 1; day <= 31; ++day) expected[std::to_string(day) + ".8."] = summer;
    for (int day = 1; day <= 4; ++day) expected[std::to_string(day) + ".9."] = summer;
    for (int day = 29; day <= 31; ++day) expected[std::to_string(day) + ".12."] = winter;
    ASSERT_EQ(lines.size(), 365u);
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 5u) << line;
        const std::string date = f[0].substr(0, f[0].find(' '));
        const auto want = expected.find(date);
        EXPECT_EQ(f[3], want == expected.end() ? std::string() : want->second) << date;
        EXPECT_NE(f[3].rfind(")", 0), 0u) << "stray ) on " << date;
    }
}

// The wall calendar draws the four moon symbols with the switch on, and none without it.
TEST_F(RenderDayFacts, WallCalendarDrawsTheMoonSymbols) {
    const std::string kal = WriteCalendar(2025, "14.3. Chorprobe");
    const std::string without = DrawnTexts(kal, WriteParameters("leer.par", {}));
    const std::string with = DrawnTexts(kal, WriteParameters("an.par", {{32, "ja"}}));
    for (const char* symbol : {"\"\u25CF\"", "\"\u25D0\"", "\"\u25CB\"", "\"\u25D1\""}) {
        EXPECT_EQ(without.find(symbol), std::string::npos) << symbol;
        EXPECT_NE(with.find(symbol), std::string::npos) << symbol;
    }
    EXPECT_NE(with.find("\"Chorprobe\""), std::string::npos);
}

}  // namespace
}  // namespace orvalo
