// orvalo-render --days with the switches of kalender.par that add facts to a day: the moon's
// phases as a sixth field, the further named days in the third.

#include <gtest/gtest.h>

#include <QDir>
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

    std::string WriteCalendar(int year, const std::string& notes = {}) const {
        Document doc;
        doc.table.SetSlot(slot::kYear, std::to_string(year));
        doc.table.SetSlot(slot::kCalendarKind, "1");
        doc.table.SetSlot(slot::kDayInfo, notes);
        const std::string path = Path("k" + std::to_string(year) + ".kal");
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

}  // namespace
}  // namespace orvalo
