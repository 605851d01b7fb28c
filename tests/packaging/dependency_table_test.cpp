// The README's dependency table says why each Debian package scripts/install-deps.sh installs is
// there: a package added to the script without a line in the table, or a line left behind for
// one the script no longer installs, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace orvalo {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of the script's "packages=( … )" list.
std::set<std::string> InstalledPackages(const std::string& script) {
    std::set<std::string> names;
    std::istringstream in(script);
    bool inList = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("packages=(", 0) == 0) {
            inList = true;
        } else if (inList && line.rfind(")", 0) == 0) {
            break;
        } else if (inList) {
            std::istringstream words(line.substr(0, line.find('#')));
            for (std::string w; words >> w;) names.insert(w);
        }
    }
    return names;
}

// The packages named in the first column of the table under "## Dependencies".
std::set<std::string> TablePackages(const std::string& readme) {
    std::set<std::string> names;
    std::istringstream in(readme);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Dependencies";
            continue;
        }
        if (!inSection || line.rfind("| ", 0) != 0) continue;
        const std::string cell = line.substr(2, line.find(" |", 1) - 2);
        if (cell == "Debian package") continue;
        std::istringstream words(cell);
        for (std::string w; std::getline(words, w, ',');) {
            const std::size_t first = w.find_first_not_of(' ');
            if (first != std::string::npos)
                names.insert(w.substr(first, w.find_last_not_of(' ') - first + 1));
        }
    }
    return names;
}

TEST(DependencyTable, NamesEveryPackageTheInstallScriptInstallsAndNoOther) {
    const std::set<std::string> installed =
        InstalledPackages(FileText(ORVALO_SOURCE_DIR "/scripts/install-deps.sh"));
    const std::set<std::string> table = TablePackages(FileText(ORVALO_SOURCE_DIR "/README.md"));
    // Both readings found the compiler, so an empty reading cannot agree.
    ASSERT_TRUE(installed.count("build-essential"));
    ASSERT_TRUE(table.count("build-essential"));
    std::string differences;
    for (const std::string& p : installed)
        if (!table.count(p)) differences += "installed, but not in the README's table: " + p + "\n";
    for (const std::string& p : table)
        if (!installed.count(p))
            differences += "in the README's table, but not installed: " + p + "\n";
    EXPECT_EQ(differences, "");
}

}  // namespace
}  // namespace orvalo
