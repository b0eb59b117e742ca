// Reads every #include "..." under src/ and app/ and fails on an edge that the
// level table in src/README.md does not allow. The table is the one a reader
// sees, so the document and the check cannot drift apart.
//
// Usage: pw_check_levels SOURCE_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SRule
{
    std::set<std::string> allowed; // folders, or folder/File.h for a single header
    // Set by the word "no-Qt" in the folder's line.
    bool noQt = false;
};

// The fenced block after "```levels": "folder: what it may include".
bool readRules(const fs::path& readme, std::map<std::string, SRule>& rules)
{
    std::ifstream in(readme);
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!inBlock) {
            // The opening fence is consumed here; it also begins with ``` and would otherwise end
            // the block at once.
            inBlock = line.rfind("```levels", 0) == 0;
            continue;
        }
        if (line.rfind("```", 0) == 0)
            break;
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream folder(line.substr(0, colon));
        std::string name;
        folder >> name;
        // Creates the entry even when the line allows nothing ("-"), so the folder counts as
        // known. A second line for the same folder adds to the first.
        SRule& rule = rules[name];
        std::istringstream rest(line.substr(colon + 1));
        std::string word;
        while (rest >> word) {
            if (word == "no-Qt")
                rule.noQt = true;
            else if (word != "-")
                rule.allowed.insert(word);
        }
    }
    // False for an unreadable file as well as for a missing or empty block.
    return !rules.empty();
}

// "src/display/WaveWindow.cpp" -> "display", "app/wave/Main.cpp" -> "app/wave".
std::string folderOf(const fs::path& rel)
{
    // Deeper folders do not count: "src/a/b/C.h" gives "a". A file directly under src gives its
    // own name.
    auto it = rel.begin();
    const std::string top = it->string();
    ++it;
    if (it == rel.end())
        return {};
    return top == "app" ? "app/" + it->string() : it->string();
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means the check could not run, 1 that it found faults, 0 that it found none.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::map<std::string, SRule> rules;
    if (!readRules(root / "src" / "README.md", rules)) {
        std::fprintf(stderr, "%s: no ```levels block\n", (root / "src" / "README.md").c_str());
        return 2;
    }
    std::vector<std::string> faults;
    for (const char* top : {"src", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
                continue;
            // folderOf needs the path to begin with "src" or "app", so the root is taken off
            // first.
            const fs::path rel = fs::relative(p, root);
            const std::string from = folderOf(rel);
            auto rule = rules.find(from);
            // Reported once for the file, whose includes are then not read.
            if (rule == rules.end()) {
                faults.push_back(rel.string() + ": folder \"" + from + "\" has no line in the level table");
                continue;
            }
            std::ifstream in(p);
            std::string line;
            // n goes up in the loop header, so lines skipped with continue are still counted.
            for (int n = 1; std::getline(in, line); ++n) {
                const auto start = line.find_first_not_of(" \t");
                if (start == std::string::npos || line.compare(start, 8, "#include") != 0)
                    continue;
                const auto open = line.find_first_of("\"<", start + 8);
                if (open == std::string::npos)
                    continue;
                const auto close = line.find(line[open] == '"' ? '"' : '>', open + 1);
                // Without a closing mark close is npos, the length becomes huge and substr takes
                // the rest of the line.
                const std::string header = line.substr(open + 1, close - open - 1);
                const std::string where = rel.string() + ":" + std::to_string(n) + ": ";
                if (line[open] == '<') {
                    // A Q and a second capital mark a Qt header: <QLabel> counts, <queue> does
                    // not. Other angle-bracket headers are not checked.
                    if (rule->second.noQt && header.size() > 1 && header[0] == 'Q' && header[1] >= 'A' &&
                        header[1] <= 'Z')
                        faults.push_back(where + "<" + header + "> is Qt, and \"" + from +
                                         "\" must not use Qt");
                    continue;
                }
                const auto slash = header.find('/');
                if (slash == std::string::npos)
                    continue; // beside the file
                std::string to = header.substr(0, slash);
                // Files under app name that folder as "wave/...", while the table calls it
                // "app/wave". From src the name stays "wave".
                if (from.rfind("app/", 0) == 0 && to == "wave")
                    to = "app/wave";
                // For "display/WaveWindow.h" this passes when the file is itself in display, or
                // when its line lists either "display" or that one header in full.
                if (to == from || rule->second.allowed.count(to) || rule->second.allowed.count(header))
                    continue;
                faults.push_back(where + "\"" + from + "\" may not include \"" + header + "\"");
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the output the same on each run.
    std::sort(faults.begin(), faults.end());
    for (const std::string& f : faults)
        std::fprintf(stderr, "%s\n", f.c_str());
    if (!faults.empty())
        std::fprintf(stderr, "%zu include(s) against the levels of src/README.md\n", faults.size());
    return faults.empty() ? 0 : 1;
}
