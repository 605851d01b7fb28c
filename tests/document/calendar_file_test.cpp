#include "document/calendar_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "support/required_parts.h"
#include "support/small_file_system.h"

namespace orvalo {
namespace {

std::string Fixture(const char* name) { return std::string(ORVALO_TEST_DATA) + "/files/" + name; }

std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The lines of a file split at CR LF; a trailing empty piece after the last CR LF is dropped.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class CalendarFileTest : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Saves doc, loads the file into a fresh document and returns that.
    Document RoundTrip(const Document& doc) {
        const std::string path = PathOf("round.kal");
        EXPECT_EQ(SaveCalendarFile(doc, path), FileResult::Ok);
        Document loaded;
        EXPECT_EQ(LoadCalendarFile(loaded, path), FileResult::Ok);
        return loaded;
    }

    QTemporaryDir dir_;
};

Document SampleDocument() {
    Document doc;
    doc.HorizontalAlignment = 27.5;
    doc.VerticalAlignment = -3;
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "aus";
    for (int n = 1; n <= 30; ++n) doc.table.SetSlot(n, "slot " + std::to_string(n));
    doc.table.SetSlot(slot::kDayInfo, "3.5 Geburtstag Oma\r\n24.12 Heiligabend\r\n1.1 Neujahr");
    doc.table.SetSlot(slot::kBottomLine, "Grüße\r\naus Köln");
    return doc;
}

TEST_F(CalendarFileTest, WritesFortyNineCrLfLinesInTheirOrder) {
    Document doc = SampleDocument();
    doc.FontName1 = "Arial";
    doc.table.SetSlot(0, "slot 0");
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("a.kal")), FileResult::Ok);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("a.kal")));
    ASSERT_EQ(lines.size(), 49u);
    for (const std::string& line : lines) EXPECT_NE(line, "slot 0");
    const std::vector<std::string> head = {"1.4",   "27.5",           "-3", "an", "aus",
                                           "Arial", "times new roman"};
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << i;
    for (std::size_t i = 7; i < 17; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[17], "slot 1");
    EXPECT_EQ(lines[29], "slot 13");
    EXPECT_EQ(lines[30], "3.5 Geburtstag Oma|~24.12 Heiligabend|~1.1 Neujahr");
    EXPECT_EQ(lines[31], "-1");
    EXPECT_EQ(lines[32], "slot 15");
    EXPECT_EQ(lines[33],
              "Gr\xFC\xDF"
              "e|~aus K\xF6ln");  // windows-1252
    EXPECT_EQ(lines[34], "-1");
    EXPECT_EQ(lines[38], "slot 20");
    EXPECT_EQ(lines[48], "slot 30");
}

TEST_F(CalendarFileTest, RoundTripsEverySlotAndValue) {
    const Document doc = SampleDocument();
    Document loaded;
    loaded.table.SetSlot(0, "bleibt");
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("r.kal")), FileResult::Ok);
    ASSERT_EQ(LoadCalendarFile(loaded, PathOf("r.kal")), FileResult::Ok);
    EXPECT_EQ(loaded.table.Slot(0), "bleibt");
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(loaded.table.Slot(n), doc.table.Slot(n)) << n;
    EXPECT_EQ(loaded.HorizontalAlignment, 27.5);
    EXPECT_EQ(loaded.VerticalAlignment, -3);
    EXPECT_EQ(loaded.ColourPrinting, "an");
    EXPECT_EQ(loaded.PrintHolidays, "aus");
}

// The start month stands in the first reserved line, which readers of the format skip: a
// calendar from January writes it empty, as every file was; old and odd lines load as January.
TEST_F(CalendarFileTest, StartMonthStandsInTheFirstReservedLine) {
    Document doc = SampleDocument();
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("jan.kal")), FileResult::Ok);
    doc.StartMonth = 8;
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("aug.kal")), FileResult::Ok);
    std::vector<std::string> january = CrLfLines(ReadBytes(PathOf("jan.kal")));
    const std::vector<std::string> august = CrLfLines(ReadBytes(PathOf("aug.kal")));
    ASSERT_EQ(august.size(), 49u);
    EXPECT_EQ(january[7], "");
    EXPECT_EQ(august[7], "8");
    january[7] = "8";
    EXPECT_EQ(january, august) << "nothing else differs";
    EXPECT_EQ(RoundTrip(doc).StartMonth, 8);

    struct Case {
        const char* line;
        double month;
    };
    for (const Case& c : {Case{"", 1}, Case{"12", 12}, Case{"13", 1}, Case{"0", 1}, Case{"7.5", 1},
                          Case{"-3", 1}, Case{"August", 1}}) {
        std::vector<std::string> lines = august;
        lines[7] = c.line;
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        WriteBytes(PathOf("odd.kal"), bytes);
        Document loaded;
        loaded.StartMonth = 5;
        ASSERT_EQ(LoadCalendarFile(loaded, PathOf("odd.kal")), FileResult::Ok);
        EXPECT_EQ(loaded.StartMonth, c.month) << '"' << c.line << '"';
    }
}

TEST_F(CalendarFileTest, MultiLineSlotsRoundTrip) {
    struct Case {
        std::string text;
        std::string loaded;
    };
    const Case cases[] = {
        {"", ""},
        {"3.5 Oma\r\n4.5 Opa\r\n5.5 Tante", "3.5 Oma\r\n4.5 Opa\r\n5.5 Tante"},
        {"a|b~c", "a|b~c"},  // typed by the user: no line breaks
        {"-1", "-1"},        // must not end the entry early
        {"-", "-"},
        {"1", "1"},
        {"\r", "\r"},
        {"-1\r\n-1", "-1\r\n-1"},
        {"Ärger über Öl", "Ärger über Öl"},
    };
    for (const Case& c : cases) {
        Document doc = SampleDocument();
        doc.table.SetSlot(slot::kDayInfo, c.text);
        doc.table.SetSlot(slot::kBottomLine, c.text);
        const Document loaded = RoundTrip(doc);
        EXPECT_EQ(loaded.table.Slot(slot::kDayInfo), c.loaded) << c.text;
        EXPECT_EQ(loaded.table.Slot(slot::kBottomLine), c.loaded) << c.text;
        // Nothing after the entries shifted.
        EXPECT_EQ(loaded.table.Slot(15), "slot 15") << c.text;
        EXPECT_EQ(loaded.table.Slot(30), "slot 30") << c.text;
    }
}

// The file lines of slot 14's entry (before its "-1") and what they read back as.
TEST_F(CalendarFileTest, TypedSeparatorsComeBackThroughAKeyLine) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Without a typed "|" or "~": the one line it has always been.
        {"3.5 Oma\r\n4.5 Opa", {"3.5 Oma|~4.5 Opa"}},
        {"", {""}},
        {"11", {"11"}},
        {"-1", {"-", "1"}},
        {"\r\r\n\n", {"||~~"}},
        // Typed ones: the key marks each "|" and "~" of the line, 1 = typed, 0 = line break.
        {"5.5 Grillen | Garten ~ Nachbarn", {"5.5 Grillen | Garten ~ Nachbarn", "11"}},
        {"Unten A|B~C", {"Unten A|B~C", "11"}},
        {"3.5 Oma\r\n4.5 Opa|Oma", {"3.5 Oma|~4.5 Opa|Oma", "001"}},
        {"||", {"||", "11"}},
        {"|~", {"|~", "11"}},
        {"~|", {"~|", "11"}},
        {"Ende|", {"Ende|", "1"}},
        {"|", {"|", "1"}},
        {"\r|\n", {"||~", "010"}},
        {"1|", {"1|", "1"}},
        {"-1|", {"-1|", "1"}},
        {"|-1", {"|-1", "1"}},
    };
    for (const Case& c : cases) {
        Document doc = SampleDocument();
        doc.table.SetSlot(slot::kDayInfo, c.text);
        ASSERT_EQ(SaveCalendarFile(doc, PathOf("t.kal")), FileResult::Ok);
        const std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("t.kal")));
        ASSERT_GT(lines.size(), 30 + c.lines.size()) << c.text;
        const std::vector<std::string> entry(lines.begin() + 30,
                                             lines.begin() + 30 + std::ssize(c.lines));
        EXPECT_EQ(entry, c.lines) << c.text;
        EXPECT_EQ(lines[30 + c.lines.size()], "-1") << c.text;
        const Document loaded = RoundTrip(doc);
        EXPECT_EQ(loaded.table.Slot(slot::kDayInfo), c.text);
        EXPECT_EQ(loaded.table.Slot(15), "slot 15") << c.text;
        EXPECT_EQ(loaded.table.Slot(30), "slot 30") << c.text;
    }
}

// Entries as files hold them: one line as the program has always written it, or lines split
// by hand. Only a last line that is the exact key of the lines before it is read as one.
TEST_F(CalendarFileTest, EntriesWithoutAKeyReadAsTheyAlwaysDid) {
    struct Case {
        std::vector<std::string> lines;
        std::string text;
    };
    const Case cases[] = {
        {{"5.5 Grillen | Garten ~ Nachbarn"}, "5.5 Grillen \r Garten \n Nachbarn"},
        {{"|"}, "\r"},
        {{"11"}, "11"},
        {{"1.1 Neujahr|~", "2.1 Ruhetag"}, "1.1 Neujahr\r\n2.1 Ruhetag"},
        {{"-", "1"}, "-1"},
        {{"a|b", "0"}, "a\rb0"},    // a key marks at least one typed separator
        {{"a|b", "11"}, "a\rb11"},  // and exactly as many as there are
        {{"a|b", "1x"}, "a\rb1x"},
        {{"a|b", "1"}, "a|b"},
        {{"a|", "b~", "10"}, "a|b\n"},
    };
    for (const Case& c : cases) {
        std::string bytes = "1.3\r\n25\r\n25\r\nan\r\nan\r\n";
        for (int n = 1; n <= 13; ++n) bytes += "s\r\n";
        for (const std::string& line : c.lines) bytes += line + "\r\n";
        bytes += "-1\r\nnach\r\n";
        WriteBytes(PathOf("e.kal"), bytes);
        Document doc;
        ASSERT_EQ(LoadCalendarFile(doc, PathOf("e.kal")), FileResult::Ok);
        EXPECT_EQ(doc.table.Slot(slot::kDayInfo), c.text) << c.lines[0];
        EXPECT_EQ(doc.table.Slot(15), "nach") << c.lines[0];
    }
}

TEST_F(CalendarFileTest, LineBreaksInSingleLineValuesBecomeBlanks) {
    Document doc = SampleDocument();
    doc.table.SetSlot(15, "Familien\r\nkalender");
    doc.table.SetSlot(1, "bilder/\njanuar.bmp");
    doc.table.SetSlot(30, "a\rb");
    doc.ColourPrinting = "an\n";
    doc.FontName2 = "times\r\nnew roman";
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("b.kal")), FileResult::Ok);
    EXPECT_EQ(CrLfLines(ReadBytes(PathOf("b.kal"))).size(), 49u);
    Document loaded;
    ASSERT_EQ(LoadCalendarFile(loaded, PathOf("b.kal")), FileResult::Ok);
    EXPECT_EQ(loaded.table.Slot(15), "Familien kalender");
    EXPECT_EQ(loaded.table.Slot(1), "bilder/ januar.bmp");
    EXPECT_EQ(loaded.table.Slot(30), "a b");
    EXPECT_EQ(loaded.ColourPrinting, "an ");
    EXPECT_EQ(loaded.table.Slot(20), "slot 20");
}

TEST_F(CalendarFileTest, FontsAreNeverReadBack) {
    Document written = SampleDocument();
    written.FontName1 = "Arial";
    written.FontName2 = "Courier";
    ASSERT_EQ(SaveCalendarFile(written, PathOf("f.kal")), FileResult::Ok);
    Document doc;
    doc.FontName1 = "Serif A";
    doc.FontName2 = "Serif B";
    ASSERT_EQ(LoadCalendarFile(doc, PathOf("f.kal")), FileResult::Ok);
    EXPECT_EQ(doc.FontName1, "Serif A");
    EXPECT_EQ(doc.FontName2, "Serif B");
    EXPECT_EQ(doc.table.Slot(1), "slot 1");
}

TEST_F(CalendarFileTest, Version13FileHasItsSlotsRightAfterLineFive) {
    Document doc;
    doc.FontName1 = "Serif A";
    ASSERT_EQ(LoadCalendarFile(doc, Fixture("version13.kal")), FileResult::Ok);
    EXPECT_EQ(doc.HorizontalAlignment, 30);
    EXPECT_EQ(doc.VerticalAlignment, 20);
    EXPECT_EQ(doc.ColourPrinting, "an");
    EXPECT_EQ(doc.PrintHolidays, "aus");
    EXPECT_EQ(doc.FontName1, "Serif A");
    EXPECT_EQ(doc.table.Slot(1), "C:\\BILDER\\MONAT1.BMP");
    EXPECT_EQ(doc.table.Slot(12), "C:\\BILDER\\MONAT12.BMP");
    EXPECT_EQ(doc.table.Slot(13), "1995");
    EXPECT_EQ(doc.table.Slot(14), "3.5 Geburtstag Oma\r\n24.12 Heiligabend");
    EXPECT_EQ(doc.table.Slot(15), "Überschrift");
    EXPECT_EQ(doc.table.Slot(16), "Grüße aus München");
    EXPECT_EQ(doc.table.Slot(20), "2");

    // Saving upgrades it to the current layout.
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("up.kal")), FileResult::Ok);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("up.kal")));
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[0], "1.4");
    EXPECT_EQ(lines[29], "1995");
}

TEST_F(CalendarFileTest, VersionLineDecidesWhetherFontLinesExist) {
    struct Case {
        const char* version;
        bool hasFontLines;
    };
    const Case cases[] = {{"1.4", true},  {"1.31", true}, {"2", true},    {"1.3", false},
                          {"1.0", false}, {"", false},    {"abc", false}, {" 1.4x", true}};
    for (const Case& c : cases) {
        std::string bytes = std::string(c.version) + "\r\n25\r\n25\r\nan\r\nan\r\n";
        if (c.hasFontLines) {
            bytes += "Arial\r\nArial\r\n";
            for (int i = 0; i < 10; ++i) bytes += "\r\n";
        }
        bytes += "erstes\r\n";
        WriteBytes(PathOf("v.kal"), bytes);
        Document doc;
        ASSERT_EQ(LoadCalendarFile(doc, PathOf("v.kal")), FileResult::Ok);
        EXPECT_EQ(doc.table.Slot(1), "erstes") << c.version;
    }
}

TEST_F(CalendarFileTest, FileEndingEarlyKeepsWhatItHolds) {
    Document doc = SampleDocument();
    ASSERT_EQ(LoadCalendarFile(doc, Fixture("truncated.kal")), FileResult::Ok);
    EXPECT_EQ(doc.HorizontalAlignment, 12.5);
    EXPECT_EQ(doc.VerticalAlignment, 40);
    EXPECT_EQ(doc.table.Slot(1), "januar.bmp");
    EXPECT_EQ(doc.table.Slot(2), "februar.bmp");
    EXPECT_EQ(doc.table.Slot(3), "");
    EXPECT_EQ(doc.table.Slot(13), "2030");
    EXPECT_EQ(doc.table.Slot(14), "1.1 Neujahr\r\n2.1 Ruhetag");
    for (int n = 15; n <= 30; ++n) EXPECT_EQ(doc.table.Slot(n), "") << n;
}

TEST_F(CalendarFileTest, ShortFilesEmptyTheSlotsAndKeepTheMissingValues) {
    struct Case {
        std::string bytes;
        double horizontal;
        std::string colour;
    };
    const Case cases[] = {
        {"", 25, "alt"},
        {"1.4", 25, "alt"},
        {"1.4\r\n33", 33, "alt"},
        {"1.4\r\n33\r\n34\r\naus\r\n", 33, "aus"},
    };
    for (const Case& c : cases) {
        WriteBytes(PathOf("s.kal"), c.bytes);
        Document doc = SampleDocument();
        doc.HorizontalAlignment = 25;
        doc.ColourPrinting = "alt";
        ASSERT_EQ(LoadCalendarFile(doc, PathOf("s.kal")), FileResult::Ok);
        EXPECT_EQ(doc.HorizontalAlignment, c.horizontal) << c.bytes;
        EXPECT_EQ(doc.ColourPrinting, c.colour) << c.bytes;
        for (int n = 1; n <= 30; ++n) EXPECT_EQ(doc.table.Slot(n), "") << n;
    }
}

TEST_F(CalendarFileTest, AlignmentLinesReadAsNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1e300", 1e300},     {"abc", 0}, {"", 0},
                          {"  17.25mm", 17.25}, {"-4", -4}, {"1e400", 1.7976931348623157e308}};
    for (const Case& c : cases) {
        WriteBytes(PathOf("n.kal"), std::string("1.3\r\n") + c.text + "\r\n" + c.text + "\r\n");
        Document doc;
        ASSERT_EQ(LoadCalendarFile(doc, PathOf("n.kal")), FileResult::Ok);
        EXPECT_EQ(doc.HorizontalAlignment, c.value) << c.text;
        EXPECT_EQ(doc.VerticalAlignment, c.value) << c.text;
        // Saved and loaded again the value stays the same.
        EXPECT_EQ(RoundTrip(doc).HorizontalAlignment, c.value) << c.text;
    }
}

TEST_F(CalendarFileTest, ReadsLfLineEndsAndUtf8) {
    Document doc;
    ASSERT_EQ(LoadCalendarFile(doc, Fixture("lf_utf8.kal")), FileResult::Ok);
    EXPECT_EQ(doc.PrintHolidays, "an");
    EXPECT_EQ(doc.table.Slot(13), "2027");
    EXPECT_EQ(doc.table.Slot(14), "1.1 Neujahr\n2.1 Ruhetag");
    EXPECT_EQ(doc.table.Slot(15), "Familienkalender für Jürgen");
    EXPECT_EQ(doc.table.Slot(16), "");
    EXPECT_EQ(doc.table.Slot(20), "1");
    // Written back in windows-1252 with CR LF.
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("w.kal")), FileResult::Ok);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("w.kal")));
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[30], "1.1 Neujahr~2.1 Ruhetag");
    EXPECT_EQ(lines[32], "Familienkalender f\xFCr J\xFCrgen");
}

TEST_F(CalendarFileTest, TextWithoutWindows1252CodeIsWrittenAsUtf8) {
    Document doc = SampleDocument();
    doc.table.SetSlot(15, "Kalender für Łukasz → 2027");
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("u.kal")), FileResult::Ok);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("u.kal")));
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[32], "Kalender für Łukasz → 2027");
    EXPECT_EQ(lines[33], "Grüße|~aus Köln");  // the whole file is UTF-8 then
    const Document loaded = RoundTrip(doc);
    EXPECT_EQ(loaded.table.Slot(15), "Kalender für Łukasz → 2027");
    EXPECT_EQ(loaded.table.Slot(16), "Grüße\r\naus Köln");
}

TEST_F(CalendarFileTest, EveryWindows1252ByteComesBackUnchanged) {
    // All byte values except the line structure itself, spread over a few slots.
    std::string all;
    for (int code = 0; code < 256; ++code)
        if (code != '\r' && code != '\n') all += static_cast<char>(code);
    std::string bytes = "1.4\r\n25\r\n25\r\nan\r\naus\r\ntimes new roman\r\ntimes new roman\r\n";
    for (int i = 0; i < 10; ++i) bytes += "\r\n";
    // In single-line slots "|" and "~" are plain characters, so the whole range fits there.
    for (int n = 1; n <= 30; ++n) {
        const std::string text = n == 1 || n == 15 ? all : "s" + std::to_string(n);
        bytes += text + "\r\n";
        if (n == 14 || n == 16) bytes += "-1\r\n";
    }
    WriteBytes(PathOf("all.kal"), bytes);
    Document doc;
    ASSERT_EQ(LoadCalendarFile(doc, PathOf("all.kal")), FileResult::Ok);
    const std::string& slot1 = doc.table.Slot(1);
    for (const char* character : {"€", "\u0081", "\u009D", "Ÿ", "ÿ", "ß"})
        EXPECT_NE(slot1.find(character), std::string::npos) << character;
    ASSERT_EQ(SaveCalendarFile(doc, PathOf("again.kal")), FileResult::Ok);
    EXPECT_EQ(ReadBytes(PathOf("again.kal")), bytes);
}

TEST_F(CalendarFileTest, MissingAndUnreadableFilesChangeNothing) {
    QDir(dir_.path()).mkdir("ordner.kal");
    struct Case {
        std::string path;
        FileResult result;
    };
    const Case cases[] = {
        {PathOf("fehlt.kal"), FileResult::Missing},
        {PathOf("ordner.kal"), FileResult::Failed},
    };
    for (const Case& c : cases) {
        Document doc = SampleDocument();
        EXPECT_EQ(LoadCalendarFile(doc, c.path), c.result) << c.path;
        EXPECT_EQ(doc.table.Slot(14), SampleDocument().table.Slot(14)) << c.path;
        EXPECT_EQ(doc.HorizontalAlignment, 27.5) << c.path;
    }
}

TEST_F(CalendarFileTest, FailedSaveReportsFailureAndLeavesTheOldFile) {
    WriteBytes(PathOf("datei"), "kein Ordner");
    QDir(dir_.path()).mkdir("ordner.kal");
    const Document doc = SampleDocument();
    // A path below a regular file and a path that is a directory cannot be written.
    EXPECT_EQ(SaveCalendarFile(doc, PathOf("datei") + "/neu.kal"), FileResult::Failed);
    EXPECT_EQ(ReadBytes(PathOf("datei")), "kein Ordner");
    EXPECT_EQ(SaveCalendarFile(doc, PathOf("ordner.kal")), FileResult::Failed);
    EXPECT_TRUE(QFileInfo(dir_.filePath("ordner.kal")).isDir());
    EXPECT_EQ(SaveParameterFile(HolidayChoices{}, PathOf("datei") + "/kalender.par"),
              FileResult::Failed);
}

TEST_F(CalendarFileTest, FailedSaveIntoReadOnlyFolderKeepsTheOldFile) {
    // Root may write into a folder without write permission, but not onto a read-only file
    // system; without root the permission does it.
    test::SmallFileSystem disk("read_only");
    std::string path;
    QString folder;
    if (disk.Mounted()) {
        path = disk.Path("alt.kal");
        WriteBytes(path, "alter Inhalt");
        ASSERT_TRUE(disk.MakeReadOnly());
    } else {
        if (geteuid() == 0) ORVALO_SKIP_MISSING_PART(disk.Reason());
        QDir(dir_.path()).mkdir("nur_lesen");
        path = dir_.filePath("nur_lesen/alt.kal").toStdString();
        WriteBytes(path, "alter Inhalt");
        folder = dir_.filePath("nur_lesen");
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(SaveCalendarFile(SampleDocument(), path), FileResult::Failed);
    EXPECT_EQ(SaveParameterFile(HolidayChoices{}, path), FileResult::Failed);
    EXPECT_EQ(ReadBytes(path), "alter Inhalt");
    if (!folder.isEmpty()) {
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(CalendarFileTest, SaveOfANameAsLongAsTheFileSystemAllowsReplacesIt) {
    // The temporary file beside it has a short name of its own, so even a name of the longest
    // length is replaced; nothing else is left in the folder.
    const std::string name = std::string(251, 'k') + ".kal";
    const std::string path = PathOf(name.c_str());
    WriteBytes(path, "alter Inhalt");
    ASSERT_EQ(ReadBytes(path), "alter Inhalt");
    EXPECT_EQ(SaveCalendarFile(SampleDocument(), path), FileResult::Ok);
    EXPECT_EQ(CrLfLines(ReadBytes(path)).size(), 49u);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(CalendarFileTest, SaveReplacesAnExistingFile) {
    WriteBytes(PathOf("alt.kal"), "alter, längerer Inhalt " + std::string(4000, 'x'));
    ASSERT_EQ(SaveCalendarFile(SampleDocument(), PathOf("alt.kal")), FileResult::Ok);
    EXPECT_EQ(CrLfLines(ReadBytes(PathOf("alt.kal"))).size(), 49u);
}

TEST_F(CalendarFileTest, ParameterFileKeepsAllTwoHundredEntries) {
    HolidayChoices choices;
    ASSERT_EQ(LoadParameterFile(choices, Fixture("kalender.par")), FileResult::Ok);
    EXPECT_EQ(choices.Entry(1), "ja");
    EXPECT_EQ(choices.Entry(3), "nein");
    EXPECT_EQ(choices.Entry(42), "Hochzeitstag Müller");
    EXPECT_EQ(choices.Entry(20), "frei 20");
    EXPECT_EQ(choices.Entry(200), "frei 200");
    EXPECT_EQ(choices.Entry(201), "");
    ASSERT_EQ(SaveParameterFile(choices, PathOf("kalender.par")), FileResult::Ok);
    EXPECT_EQ(ReadBytes(PathOf("kalender.par")), ReadBytes(Fixture("kalender.par")));
}

std::string LongParameterFile() {
    std::string bytes;
    for (int k = 1; k <= 250; ++k) bytes += "e" + std::to_string(k) + "\r\n";
    return bytes;
}

TEST_F(CalendarFileTest, ParameterFileAlwaysHasTwoHundredLines) {
    struct Case {
        std::string bytes;
        std::string entry1;
        std::string entry200;
    };
    const Case cases[] = {
        {"", "", ""},
        {"nein\nja", "nein", ""},             // LF only, ends early
        {LongParameterFile(), "e1", "e200"},  // 250 lines: the rest is ignored
    };
    for (const Case& c : cases) {
        WriteBytes(PathOf("in.par"), c.bytes);
        HolidayChoices choices;
        choices.SetEntry(100, "alt");
        choices.SetEntry(300, "bleibt");
        ASSERT_EQ(LoadParameterFile(choices, PathOf("in.par")), FileResult::Ok);
        EXPECT_EQ(choices.Entry(1), c.entry1);
        EXPECT_EQ(choices.Entry(200), c.entry200);
        EXPECT_EQ(choices.Entry(300), "bleibt");  // not part of the file
        choices.SetEntry(42, "zwei\r\nZeilen");
        ASSERT_EQ(SaveParameterFile(choices, PathOf("out.par")), FileResult::Ok);
        EXPECT_EQ(CrLfLines(ReadBytes(PathOf("out.par"))).size(), 200u);
    }
    HolidayChoices untouched;
    untouched.SetEntry(1, "nein");
    EXPECT_EQ(LoadParameterFile(untouched, PathOf("fehlt.par")), FileResult::Missing);
    EXPECT_EQ(untouched.Entry(1), "nein");
}

TEST(FilePartOfPath, TakesTheTextAfterTheLastSeparator) {
    struct Case {
        const char* path;
        const char* part;
    };
    const Case cases[] = {
        {"C:\\KALENDER\\FAMILIE.KAL", "FAMILIE.KAL"},
        {"/home/anna/kalender/familie.kal", "familie.kal"},
        {"Default.kal", "Default.kal"},
        {"", ""},
        {"ordner/", ""},
        {"a\\b/c.kal", "c.kal"},
        {"a/b\\c.kal", "c.kal"},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePartOfPath(c.path), c.part) << c.path;
}

}  // namespace
}  // namespace orvalo
