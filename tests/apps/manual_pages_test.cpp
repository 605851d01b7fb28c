// Each program's manual page names every option its --help names, with the same argument words
// and the numbers (ranges, defaults) the help gives, so a new option cannot be left out of it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvalo {
namespace {

// An option as the reader sees it ("--pdf OUT.pdf") and the numbers its text gives.
using Options = std::map<std::string, std::set<std::string>>;

std::string Squeezed(const std::string& text) {
    std::istringstream words(text);
    std::string out;
    for (std::string w; words >> w;) out += (out.empty() ? "" : " ") + w;
    return out;
}

void AddNumbers(const std::string& text, std::set<std::string>& numbers) {
    static const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it)
        numbers.insert(it->str());
}

// The options of a usage text: a line "  --name ARGS   what it does", continued by lines
// indented further.
Options HelpOptions(const std::string& help) {
    Options options;
    std::string current;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  --", 0) == 0) {
            const std::string entry = line.substr(2);
            const std::size_t gap = entry.find("  ");
            current = Squeezed(entry.substr(0, gap));
            std::set<std::string>& numbers = options[current];
            if (gap != std::string::npos) AddNumbers(entry.substr(gap), numbers);
        } else if (!current.empty() && line.rfind("   ", 0) == 0) {
            AddNumbers(line, options[current]);
        } else {
            current.clear();
        }
    }
    return options;
}

std::string Unescaped(std::string text) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\\-", "-"}, {"\\&", ""}, {"\\ ", " "}}) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// A roff line as printed: a font macro's arguments (quoted ones kept whole) follow one another,
// ".B" and ".I" with a space between them, the alternating ones (".BI", ".BR" …) without.
std::string RoffText(const std::string& line) {
    if (line.empty() || line[0] != '.') return Unescaped(line);
    const std::size_t nameEnd = line.find(' ');
    if (nameEnd == std::string::npos) return {};
    const std::string macro = line.substr(1, nameEnd - 1);
    std::vector<std::string> args;
    for (std::size_t i = nameEnd; i < line.size();) {
        if (line[i] == ' ') {
            ++i;
        } else if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            args.push_back(line.substr(i + 1, close == std::string::npos ? close : close - i - 1));
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            const std::size_t end = std::min(line.find(' ', i), line.size());
            args.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    const std::string separator = macro.size() == 1 ? " " : "";
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : separator) + a;
    return Unescaped(text);
}

// The options of a manual page: the tags of the paragraphs in its OPTIONEN section (the pages are
// German).
Options ManualOptions(const std::string& page) {
    Options options;
    std::istringstream in(page);
    bool inOptions = false;
    bool tagNext = false;
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) {
            inOptions = Squeezed(line.substr(3)) == "OPTIONEN";
            current.clear();
            continue;
        }
        if (!inOptions) continue;
        if (line.rfind(".TP", 0) == 0) {
            tagNext = true;
            current.clear();
        } else if (tagNext) {
            tagNext = false;
            current = Squeezed(RoffText(line));
            options[current];
        } else if (!current.empty()) {
            AddNumbers(RoffText(line), options[current]);
        }
    }
    return options;
}

// What the manual page lacks or has besides the help, one line each; empty when they agree.
std::string Differences(const Options& help, const Options& manual) {
    std::string out;
    for (const auto& [option, numbers] : help) {
        const auto found = manual.find(option);
        if (found == manual.end()) {
            out += "missing from the manual page: " + option + "\n";
            continue;
        }
        for (const std::string& n : numbers)
            if (!found->second.count(n))
                out += "the manual page's " + option + " does not give " + n + "\n";
    }
    for (const auto& entry : manual)
        if (!help.count(entry.first)) out += "not in --help: " + entry.first + "\n";
    return out;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The comparison itself, on small texts: each kind of difference is found.
struct ComparisonCase {
    const char* name;
    const char* help;
    const char* manual;
    const char* differences;
};

void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }

class ManualComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ManualComparison, FindsWhatTheManualPageLacks) {
    const ComparisonCase& c = GetParam();
    EXPECT_EQ(Differences(HelpOptions(c.help), ManualOptions(c.manual)), c.differences);
}

constexpr const char* kHelp =
    "usage: tool FILE [options]\n"
    "  --pdf OUT.pdf    write a PDF\n"
    "  --copies N       copy count, 1 to 999 (default 1)\n"
    "  --import FILE    add the notes of FILE\n"
    "                   before anything else; at most 16 times\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, ManualComparison,
    ::testing::Values(
        ComparisonCase{"Agree", kHelp,
                       ".SH OPTIONEN\n.TP\n.BI \\-\\-pdf \" OUT.pdf\"\nWrite a PDF.\n"
                       ".TP\n.BI \\-\\-copies \" N\"\nCopy count, 1 to 999 (default 1).\n"
                       ".TP\n.BI \\-\\-import \" FILE\"\nAdd the notes of\n.IR FILE ,\n"
                       "at most 16 times.\n.SH EXIT-STATUS\n.TP\n.B 2\nA wrong command line.\n",
                       ""},
        ComparisonCase{"OptionMissing", kHelp,
                       ".SH OPTIONEN\n.TP\n.BI \\-\\-pdf \" OUT.pdf\"\nWrite.\n"
                       ".TP\n.BI \\-\\-copies \" N\"\n1 to 999, default 1.\n",
                       "missing from the manual page: --import FILE\n"},
        ComparisonCase{"RangeMissing", kHelp,
                       ".SH OPTIONEN\n.TP\n.BI \\-\\-pdf \" OUT.pdf\"\nWrite.\n"
                       ".TP\n.BI \\-\\-copies \" N\"\nCopy count (default 1).\n"
                       ".TP\n.BI \\-\\-import \" FILE\"\nAt most\n.B 16\ntimes.\n",
                       "the manual page's --copies N does not give 999\n"},
        ComparisonCase{"ArgumentNamedOtherwise", kHelp,
                       ".SH OPTIONEN\n.TP\n.BI \\-\\-pdf \" FILE\"\nWrite.\n"
                       ".TP\n.BI \\-\\-copies \" N\"\n1 to 999, default 1.\n"
                       ".TP\n.BI \\-\\-import \" FILE\"\n16 times.\n",
                       "missing from the manual page: --pdf OUT.pdf\nnot in --help: --pdf FILE\n"},
        ComparisonCase{"OptionGoneFromHelp", "usage: tool\n  --help   show this help\n",
                       ".SH OPTIONEN\n.TP\n.B \\-\\-help\nShow it.\n.TP\n.B \\-\\-verbose\nMore.\n",
                       "not in --help: --verbose\n"}),
    [](const ::testing::TestParamInfo<ComparisonCase>& c) { return c.param.name; });

// The installed programs against their manual pages in packaging/.
struct ProgramCase {
    const char* name;
    const char* program;
    const char* page;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.page; }

class ManualPage : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ManualPage, ListsEveryOptionOfTheHelpWithItsArgumentsAndNumbers) {
    const ProgramCase& c = GetParam();
    QProcess p;
    p.start(c.program, QStringList{"--help"});
    ASSERT_TRUE(p.waitForFinished(60000)) << c.program;
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0);
    const Options help = HelpOptions(p.readAllStandardOutput().toStdString());
    const std::string page = FileText(std::string(ORVALO_SOURCE_DIR "/packaging/") + c.page);
    ASSERT_FALSE(page.empty()) << c.page;
    const Options manual = ManualOptions(page);
    // Both readings found the options every program has, so an empty reading cannot agree.
    ASSERT_TRUE(help.count("--help") && help.count("--version"));
    ASSERT_TRUE(manual.count("--help") && manual.count("--version"));
    EXPECT_EQ(Differences(help, manual), "") << c.page;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ManualPage,
    ::testing::Values(ProgramCase{"Render", ORVALO_RENDER_BIN, "orvalo-render.1"},
                      ProgramCase{"Planer", ORVALO_PLANER_BIN, "orvalo-planer.1"}),
    [](const ::testing::TestParamInfo<ProgramCase>& c) { return c.param.name; });

}  // namespace
}  // namespace orvalo
