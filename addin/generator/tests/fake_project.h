// A project in a temporary folder, as the IDE services show it to file creation.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lumbrix/generator/requests.h"

namespace velmora::lumbrix::generator::testing {

class FakeProject : public ProjectAccess {
  public:
    FakeProject();
    ~FakeProject() override;

    std::optional<std::string> ProjectDirectory(const std::string &project) override;
    std::vector<std::string> ProjectFiles(const std::string &project) override;
    bool AddFilesToProject(const std::string &project, const std::string &source, const std::string &header,
                           const std::string &eventIdFile) override;

    std::string Path(const std::string &name) const { return (directory / name).string(); }
    std::string Read(const std::string &name) const;
    void Write(const std::string &name, const std::string &text) const;
    bool Exists(const std::string &name) const { return std::filesystem::exists(directory / name); }

    const std::string name = "Device";
    std::filesystem::path directory;
    std::vector<std::string> files; // full paths
    std::vector<std::string> added; // relative names as added
    bool addingFails = false;
};

} // namespace velmora::lumbrix::generator::testing
