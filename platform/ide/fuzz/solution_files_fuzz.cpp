// libFuzzer target for the readers of solution and project files: any bytes either read or
// give a FileError, and whatever reads writes back to text that reads to the same entries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ide/file_error.h"
#include "ide/text_file.h"
#include "project_file.h"
#include "solution_file.h"

namespace {

using namespace velmora::ide;

// Compares two trees depth first, in order. The size check comes first because the loop indexes b
// by a's positions; two empty lists are equal, which ends the recursion.
bool sameNodes(const std::vector<ProjectNode> &a, const std::vector<ProjectNode> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].folder != b[i].folder || a[i].text != b[i].text || !sameNodes(a[i].children, b[i].children))
            return false;
    }
    return true;
}

// A FileError on the first parse is an accepted outcome. The second parse stands outside the try
// on purpose: text the formatter produced must read back, so an exception there escapes and the
// fuzzer reports a crash.
void checkProject(const QString &text) {
    ProjectFileData data;
    try {
        data = ParseProjectFile("fuzz.vmproj", text);
    } catch (const FileError &) {
        return;
    }
    const ProjectFileData again = ParseProjectFile("again.vmproj", FormatProjectFile(data));
    if (again.name != data.name || !sameNodes(again.items, data.items)) std::abort();
}

// Same round trip as checkProject, over a flat list. The entry counts are compared before the
// loop, so indexing again.entries stays in range.
void checkSolution(const QString &text) {
    SolutionFileData data;
    try {
        data = ParseSolutionFile("fuzz.vmsln", text);
    } catch (const FileError &) {
        return;
    }
    const SolutionFileData again = ParseSolutionFile("again.vmsln", FormatSolutionFile(data));
    if (again.startup != data.startup || again.entries.size() != data.entries.size()) std::abort();
    for (std::size_t i = 0; i < data.entries.size(); ++i) {
        if (again.entries[i].folder != data.entries[i].folder ||
            again.entries[i].text != data.entries[i].text)
            std::abort();
    }
}

} // namespace

// The bytes are decoded once and both parsers get the same text, so one input exercises both
// formats.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const TextFile file =
        DecodeText(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    checkProject(file.text);
    checkSolution(file.text);
    return 0;
}
