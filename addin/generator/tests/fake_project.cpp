/*
 * Backs ProjectAccess with a real temporary folder that exists as long as the object does. The
 * project calls answer only for the project called name; for another one they give no directory,
 * no files or a refusal. Adding files records the non-empty names in added and leaves files
 * untouched, and Read and Write take names relative to the folder.
 */
#include "fake_project.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace velmora::lumbrix::generator::testing {

FakeProject::FakeProject() {
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-generator-XXXXXX").string();
    directory = mkdtemp(pattern.data());
}

FakeProject::~FakeProject() {
    std::filesystem::remove_all(directory);
}

std::optional<std::string> FakeProject::ProjectDirectory(const std::string &project) {
    if (project != name) return std::nullopt;
    return directory.string();
}

std::vector<std::string> FakeProject::ProjectFiles(const std::string &project) {
    return project == name ? files : std::vector<std::string>{};
}

bool FakeProject::AddFilesToProject(const std::string &project, const std::string &source,
                                    const std::string &header, const std::string &eventIdFile) {
    if (project != name || addingFails) return false;
    for (const std::string &file : {source, header, eventIdFile})
        if (!file.empty()) added.push_back(file);
    return true;
}

std::string FakeProject::Read(const std::string &file) const {
    std::ifstream in(directory / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void FakeProject::Write(const std::string &file, const std::string &text) const {
    std::ofstream(directory / file, std::ios::binary) << text;
}

} // namespace velmora::lumbrix::generator::testing
