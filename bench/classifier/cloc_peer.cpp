/*
 * Runs cloc as a child process, either to collect its figures for each file or only to be timed.
 * Both ways write the paths to a temporary list file, name that file in the command and treat a
 * non-zero exit status as failure. The list file lives as long as its ListFile object, which must
 * therefore outlast the command.
 */
#include "cloc_peer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The file list goes to cloc through a file, so that no path is ever part of a shell command.
class ListFile {
  public:
    explicit ListFile(const std::vector<SourceFile> &files) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-cloc-XXXXXX").string();
        // mkstemp creates the file and writes its unique name over the X's in place, so it needs a
        // writable buffer. On failure path_ stays empty, which the callers test.
        const int fd = mkstemp(pattern.data());
        if (fd < 0) return;
        close(fd);
        path_ = pattern;
        std::ofstream out(path_);
        for (const SourceFile &file : files)
            out << file.path.string() << '\n';
    }
    ~ListFile() {
        if (!path_.empty()) std::filesystem::remove(path_);
    }
    // A copy would own the same path, and the first destructor to run would delete the file under
    // the other object.
    ListFile(const ListFile &) = delete;
    ListFile &operator=(const ListFile &) = delete;

    const std::filesystem::path &Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string ClocCommand(const ListFile &list, const char *options) {
    return std::string("cloc --quiet --skip-uniqueness ") + options + " --list-file='" +
           list.Path().string() + "'";
}

// One line of cloc's CSV: language,filename,blank,comment,code
bool ParseCsvLine(const std::string &line, std::filesystem::path &path, ClocFigures &figures) {
    std::istringstream in(line);
    std::string language, file, blank, comment, code;
    if (!std::getline(in, language, ',') || !std::getline(in, file, ',') || !std::getline(in, blank, ',') ||
        !std::getline(in, comment, ',') || !std::getline(in, code))
        return false;
    // The heading and the sum aren't files. They must be turned away before std::stoull, which
    // throws on a word such as "blank".
    if (language == "SUM" || language == "language" || file.empty()) return false;
    path = file;
    figures = {std::stoull(blank), std::stoull(comment), std::stoull(code)};
    return true;
}

} // namespace

std::optional<std::map<std::filesystem::path, ClocFigures>> RunCloc(const std::vector<SourceFile> &files) {
    ListFile list(files);
    if (list.Path().empty()) return std::nullopt;
    FILE *pipe = popen(ClocCommand(list, "--by-file --csv").c_str(), "r");
    if (!pipe) return std::nullopt;
    std::map<std::filesystem::path, ClocFigures> result;
    std::array<char, 4096> buffer;
    std::string line;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        // fgets delivers at most 4095 characters at a time, so a longer line is pieced together
        // here until its newline arrives.
        line += buffer.data();
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        std::filesystem::path path;
        ClocFigures figures;
        if (ParseCsvLine(line, path, figures)) result[path] = figures;
        line.clear();
    }
    // pclose waits for cloc to end. A failing status discards even the rows already read, so
    // partial figures are never returned.
    if (pclose(pipe) != 0) return std::nullopt;
    return result;
}

bool RunClocQuietly(const std::vector<SourceFile> &files) {
    ListFile list(files);
    return !list.Path().empty() && std::system((ClocCommand(list, "") + " >/dev/null 2>&1").c_str()) == 0;
}
