#include "import/icalendar_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "import/calendar_days.h"
#include "import_fixtures.h"

namespace orvalo {
namespace {

using Notes = std::vector<DayNote>;

class EventNotesTest : public BerlinTime {};

TEST_F(EventNotesTest, FixturesGiveTheirNotes) {
    struct Case {
        const char* file;
        int year;
        Notes notes;
    };
    const Case cases[] = {
        {"yearly_birthday.ics", 2027, {{5, 3, "Geburtstag Oma"}}},
        {"yearly_birthday.ics", 1939, {}},
        {"weekly_exception.ics",
         2027,
         {{1, 5, "19:30 Chorprobe"},
          {1, 12, "19:30 Chorprobe"},
          {1, 26, "19:30 Chorprobe"},
          {2, 2, "19:30 Chorprobe"}}},
        {"summer_holidays.ics", 2027, {{7, 29, "Sommerferien Bayern (bis 6. September)"}}},
        {"summer_holidays.ics", 2028, {}},
        // 20:30 on the US east coast is 02:30 of the next day in Berlin; the zone is the
        // file's own, under a name no system knows.
        {"other_zone.ics", 2027, {{3, 11, "02:30 Anruf bei Tante Erna"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventNotes(ImportFixture(c.file), c.year), c.notes) << c.file << " " << c.year;
}

TEST_F(EventNotesTest, EventsOfTheYearBecomeNotes) {
    struct Case {
        const char* what;
        std::string events;
        Notes notes;
    };
    const Case cases[] = {
        {"UTC time into summer time",
         Event("DTSTART:20270615T220000Z\r\nSUMMARY:Sternschnuppen\r\n"),
         {{6, 16, "00:00 Sternschnuppen"}}},
        {"floating time stays",
         Event("DTSTART:20270615T081500\r\nSUMMARY:Markt\r\n"),
         {{6, 15, "08:15 Markt"}}},
        {"system zone by name",
         Event("DTSTART;TZID=Asia/Tokyo:20270101T050000\r\nSUMMARY:Neujahr Tokio\r\n"),
         {}},
        {"system zone into the year",
         Event("DTSTART;TZID=Asia/Tokyo:20270102T050000\r\nSUMMARY:Tokio\r\n"),
         {{1, 1, "21:00 Tokio"}}},
        {"range begun last year starts on 1 January",
         Event("DTSTART;VALUE=DATE:20261223\r\nDTEND;VALUE=DATE:20270106\r\n"
               "SUMMARY:Weihnachtsferien\r\n"),
         {{1, 1, "Weihnachtsferien (bis 5. Januar)"}}},
        {"range into next year",
         Event("DTSTART;VALUE=DATE:20271223\r\nDTEND;VALUE=DATE:20280108\r\n"
               "SUMMARY:Weihnachtsferien\r\n"),
         {{12, 23, "Weihnachtsferien (bis 7. Januar)"}}},
        {"range by duration",
         Event("DTSTART;VALUE=DATE:20270330\r\nDURATION:P3D\r\nSUMMARY:Zeltlager\r\n"),
         {{3, 30, "Zeltlager (bis 1. April)"}}},
        {"one whole day has no end note",
         Event("DTSTART;VALUE=DATE:20271003\r\nDTEND;VALUE=DATE:20271004\r\n"
               "SUMMARY:Tag der Einheit\r\n"),
         {{10, 3, "Tag der Einheit"}}},
        {"extra dates and excluded dates",
         Event("DTSTART;VALUE=DATE:20270301\r\nRDATE;VALUE=DATE:20270315,20270329\r\n"
               "EXDATE;VALUE=DATE:20270315\r\nSUMMARY:Elternabend\r\n"),
         {{3, 1, "Elternabend"}, {3, 29, "Elternabend"}}},
        {"cancelled events and events without a title are left out",
         Event("DTSTART;VALUE=DATE:20270301\r\nSTATUS:CANCELLED\r\nSUMMARY:Fällt aus\r\n") +
             Event("DTSTART;VALUE=DATE:20270302\r\n"),
         {}},
        {"a moved instance replaces its slot",
         Event("UID:kegeln\r\nDTSTART:20270104T190000\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n"
               "SUMMARY:Kegeln\r\n") +
             Event("UID:kegeln\r\nRECURRENCE-ID:20270204T190000\r\n"
                   "DTSTART:20270205T200000\r\nSUMMARY:Kegeln\r\n"),
         {{1, 4, "19:00 Kegeln"}, {2, 5, "20:00 Kegeln"}, {3, 4, "19:00 Kegeln"}}},
        {"a changed instance with a rule of its own stays one",
         Event("UID:turnen\r\nDTSTART:20270104T190000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\n"
               "SUMMARY:Turnen\r\n") +
             Event("UID:turnen\r\nRECURRENCE-ID:20270111T190000\r\nDTSTART:20270112T190000\r\n"
                   "RRULE:FREQ=DAILY\r\nSUMMARY:Turnen\r\n"),
         {{1, 4, "19:00 Turnen"}, {1, 12, "19:00 Turnen"}}},
        {"texts keep every character, line breaks become blanks",
         Event("DTSTART;VALUE=DATE:20270505\r\nSUMMARY:Grillen\\, Bier\\; Würstchen\\nbei "
               "Jörg – 100 %\r\n"),
         {{5, 5, "Grillen, Bier; Würstchen bei Jörg – 100 %"}}},
        {"one note a day, whole days first, then by time",
         Event("DTSTART:20270707T100000\r\nRRULE:FREQ=HOURLY;COUNT=5\r\nSUMMARY:Aufsicht\r\n") +
             Event("DTSTART:20270707T080000\r\nSUMMARY:Frühstück\r\n") +
             Event("DTSTART;VALUE=DATE:20270707\r\nSUMMARY:Sportfest\r\n"),
         {{7, 7, "Sportfest"}, {7, 7, "08:00 Frühstück"}, {7, 7, "10:00 Aufsicht"}}},
        {"malformed lines are skipped",
         Event("DTSTART;VALUE=DATE:20270808\r\nDTEND;VALUE=DATE:kaputt\r\n"
               "RRULE:FREQ=NIEMALS\r\n;;;::\r\nSUMMARY:Sommerfest\r\n"),
         {{8, 8, "Sommerfest"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(EventNotes(Calendar(c.events), 2027), c.notes) << c.what;
}

// Times are German civil time whatever zone the machine runs in (a server or CI has none), and
// an event with clock times that lasts a day or more is a range of days like a whole-day one.
TEST_F(EventNotesTest, TimesAreGermanAndTimedEventsOverDaysAreRanges) {
    struct Case {
        const char* what;
        std::string events;
        Notes notes;
    };
    const Case cases[] = {
        {"a holiday beginning at midnight stays on its day",
         Event("DTSTART;TZID=Europe/Berlin:20271011T000000\r\nSUMMARY:Herbstferien\r\n"),
         {{10, 11, "00:00 Herbstferien"}}},
        {"UTC time into summer time",
         Event("DTSTART:20270615T220000Z\r\nSUMMARY:Sternschnuppen\r\n"),
         {{6, 16, "00:00 Sternschnuppen"}}},
        {"UTC time into winter time",
         Event("DTSTART:20271231T233000Z\r\nSUMMARY:Feuerwerk\r\n"),
         {}},
        {"holidays from midnight to midnight end the day before",
         Event("DTSTART;TZID=Europe/Berlin:20270329T000000\r\n"
               "DTEND;TZID=Europe/Berlin:20270410T000000\r\nSUMMARY:Osterferien\r\n"),
         {{3, 29, "Osterferien (bis 9. April)"}}},
        {"a class trip with its hours",
         Event("DTSTART;TZID=Europe/Berlin:20270913T080000\r\n"
               "DTEND;TZID=Europe/Berlin:20270915T180000\r\nSUMMARY:Klassenfahrt\r\n"),
         {{9, 13, "Klassenfahrt (bis 15. September)"}}},
        {"a trip by duration",
         Event("DTSTART:20270913T080000Z\r\nDURATION:P1DT10H\r\nSUMMARY:Ausflug\r\n"),
         {{9, 13, "Ausflug (bis 14. September)"}}},
        {"an evening past midnight keeps its time",
         Event("DTSTART;TZID=Europe/Berlin:20271231T220000\r\n"
               "DTEND;TZID=Europe/Berlin:20280101T020000\r\nSUMMARY:Silvester\r\n"),
         {{12, 31, "22:00 Silvester"}}},
        {"a timed range begun last year starts on 1 January",
         Event("DTSTART;TZID=Europe/Berlin:20261223T000000\r\n"
               "DTEND;TZID=Europe/Berlin:20270106T000000\r\nSUMMARY:Weihnachtsferien\r\n"),
         {{1, 1, "Weihnachtsferien (bis 5. Januar)"}}},
        {"floating times stay as written",
         Event("DTSTART:20270615T081500\r\nDTEND:20270617T120000\r\nSUMMARY:Markt\r\n"),
         {{6, 15, "Markt (bis 17. Juni)"}}},
    };
    for (const char* zone : {static_cast<const char*>(nullptr), "UTC", "America/New_York"}) {
        const MachineZone machine(zone);
        for (const Case& c : cases)
            EXPECT_EQ(EventNotes(Calendar(c.events), 2027), c.notes)
                << c.what << ", TZ " << (zone == nullptr ? "unset" : zone);
    }
}

TEST_F(EventNotesTest, ReadsCalendarsOneAfterAnotherInOneFile) {
    const std::string zoned = "DTSTART;TZID=Europe/Berlin:20270301T100000\r\nSUMMARY:";
    EXPECT_EQ(EventNotes(Calendar(Event(zoned + "Eins\r\n") + Event(zoned + "Zwei\r\n")) +
                             Calendar(Event(zoned + "Drei\r\n")),
                         2027),
              (Notes{{3, 1, "10:00 Eins"}, {3, 1, "10:00 Zwei"}, {3, 1, "10:00 Drei"}}));
}

TEST_F(EventNotesTest, RunawayRulesStayBoundedAndQuick) {
    const std::string rules[] = {
        "DTSTART:20270101T000000\r\nRRULE:FREQ=SECONDLY\r\n",
        "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\n",
        "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n",
        "DTSTART:20270101T000000\r\nRRULE:FREQ=MINUTELY;INTERVAL=1\r\n",
        "DTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n",
    };
    for (const std::string& rule : rules)
        EXPECT_LE(EventNotes(Calendar(Event(rule + "SUMMARY:Flut\r\n")), 2027).size(), 366u)
            << rule;
    const Notes daily = EventNotes(
        Calendar(Event("DTSTART;VALUE=DATE:19000101\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Tag\r\n")),
        2027);
    EXPECT_EQ(daily.size(), 365u);
}

// Files made to cost a reader hours: each is read in bounded work, keeps the calendar's own
// event and says what it left out.
TEST_F(EventNotesTest, HostileFilesStayBoundedAndKeepTheirOwnEvents) {
    const std::string own = Event("DTSTART;VALUE=DATE:20270808\r\nSUMMARY:Sommerfest\r\n");
    std::string secondlyEvents;
    for (int i = 0; i < 1000; ++i)
        secondlyEvents += Event("DTSTART:20270101T000000\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Flut " +
                                std::to_string(i) + "\r\n");
    std::string manyRules = "DTSTART:20270101T000000\r\nSUMMARY:Flut\r\n";
    for (int i = 1; i <= 10000; ++i)
        manyRules += "RRULE:FREQ=SECONDLY;INTERVAL=" + std::to_string(i) + "\r\n";
    std::string exdates = "DTSTART:13000101T100000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Flut\r\n";
    for (int day = 0; day < 300000; ++day) {
        const CivilDate d = CivilDateOf(DayNumberOf({1300, 1, 1}) + day);
        char line[40];
        std::snprintf(line, sizeof line, "EXDATE:%04d%02d%02dT100000\r\n", d.year, d.month, d.day);
        exdates += line;
    }
    struct Case {
        const char* what;
        std::string events;
        std::size_t notes;
        bool tooMuchWork;
        bool tooManyNotes;
        int overlongLines;
    };
    const Case cases[] = {
        {"a minutely rule on 30 February from year 1",
         Event("DTSTART:00010101T000000\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n"
               "SUMMARY:Flut\r\n"),
         1, false, false, 0},
        {"1,000 secondly events", secondlyEvents, kMaxNotesPerFile, false, true, 0},
        {"one event with 10,000 rules", Event(manyRules), 366, false, false, 0},
        {"300,000 exceptions of a daily rule", Event(exdates), 1, false, false, 0},
        {"one 15 MB line", Event("DESCRIPTION:" + std::string(15000000, 'x') + "\r\n"), 1, false,
         false, 1},
        {"15 MB of line feeds", std::string(15000000, '\n'), 1, false, false, 0},
    };
    for (const Case& c : cases) {
        const EventReading reading = ReadEvents(Calendar(own + c.events), 2027);
        EXPECT_EQ(reading.notes.size(), c.notes) << c.what;
        EXPECT_EQ(
            std::count(reading.notes.begin(), reading.notes.end(), DayNote{8, 8, "Sommerfest"}), 1)
            << c.what;
        EXPECT_EQ(reading.tooMuchWork, c.tooMuchWork) << c.what;
        EXPECT_EQ(reading.tooManyNotes, c.tooManyNotes) << c.what;
        EXPECT_EQ(reading.overlongLines, c.overlongLines) << c.what;
    }
}

// Rules that outrun any budget stop at it and say so; what was found before stays.
TEST_F(EventNotesTest, WorkBeyondTheFileBudgetIsCutAndTold) {
    std::string rules = "DTSTART:20270101T000000\r\nSUMMARY:Flut\r\n";
    // An odd second that an even interval from second 0 never meets: steps in every minute.
    for (int i = 1; i <= 10; ++i)
        rules += "RRULE:FREQ=SECONDLY;INTERVAL=" + std::to_string(2 * i) + ";BYSECOND=1\r\n";
    const EventReading reading = ReadEvents(
        Calendar(Event("DTSTART;VALUE=DATE:20270808\r\nSUMMARY:Sommerfest\r\n") + Event(rules)),
        2027);
    EXPECT_TRUE(reading.tooMuchWork);
    EXPECT_EQ(std::count(reading.notes.begin(), reading.notes.end(), DayNote{8, 8, "Sommerfest"}),
              1);
}

TEST_F(EventNotesTest, CountSeriesBegunLongAgoGiveTheirDatesInTheYear) {
    const Notes daily =
        EventNotes(Calendar(Event("DTSTART;VALUE=DATE:17000101\r\nRRULE:FREQ=DAILY;COUNT=200000\r\n"
                                  "SUMMARY:Tag\r\n")),
                   2027);
    EXPECT_EQ(daily.size(), 365u);
    const Notes hourly =
        EventNotes(Calendar(Event("DTSTART;TZID=Europe/Berlin:20100101T000000\r\n"
                                  "RRULE:FREQ=HOURLY;COUNT=200000\r\nSUMMARY:Stunde\r\n")),
                   2027);
    ASSERT_EQ(hourly.size(), 365u);
    EXPECT_EQ(hourly.front(), (DayNote{1, 1, "00:00 Stunde"}));
}

TEST_F(EventNotesTest, NotCalendarDataGivesNothing) {
    for (const std::string& bytes : {std::string(), std::string("BEGIN:VCALENDAR\r\n"),
                                     std::string("\xff\xfe\x00", 3), std::string(5000, '\n')})
        EXPECT_TRUE(EventNotes(bytes, 2027).empty());
}

}  // namespace
}  // namespace orvalo
