/*
 * Hands cloc a list of paths through a temporary file and runs it in a shell, either reading the
 * SUM row of its CSV or only checking its exit status. The constructor leaves list_ empty when the
 * temporary file cannot be created, and both runs then give up before starting cloc.
 */
#include "cloc_totals.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

ClocRun::ClocRun(const std::vector<std::string> &files) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-linecount-cloc-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    list_ = pattern;
    std::ofstream out(list_);
    for (const std::string &file : files)
        out << file << '\n';
}

ClocRun::~ClocRun() {
    if (!list_.empty()) std::filesystem::remove(list_);
}

std::string ClocRun::GetCommand(const char *options) const {
    // Without --skip-uniqueness cloc drops files with identical contents, and the totals would
    // fall short of the list.
    return std::string("cloc --quiet --skip-uniqueness ") + options + " --list-file='" + list_ + "'";
}

// cloc's CSV: files,language,blank,comment,code
std::optional<ClocTotals> ClocRun::Totals() const {
    if (list_.empty()) return std::nullopt;
    FILE *pipe = ::popen(GetCommand("--csv").c_str(), "r");
    if (!pipe) return std::nullopt;
    std::optional<ClocTotals> sum;
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        std::istringstream line(buffer.data());
        std::string files, language, blank, comment, code;
        if (std::getline(line, files, ',') && std::getline(line, language, ',') && language == "SUM" &&
            std::getline(line, blank, ',') && std::getline(line, comment, ',') && std::getline(line, code))
            sum = ClocTotals{std::stoull(files), std::stoull(blank), std::stoull(comment), std::stoull(code)};
    }
    // The pipe has been read to its end here; a failing cloc discards even a parsed sum.
    if (::pclose(pipe) != 0) return std::nullopt;
    return sum;
}

bool ClocRun::RunQuietly() const {
    return !list_.empty() && std::system((GetCommand("") + " >/dev/null 2>&1").c_str()) == 0;
}
