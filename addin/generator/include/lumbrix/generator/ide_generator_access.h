// The generator's requests on the IDE layer: documents opened through the IDE's item operations
// and edited through their text selection, and the projects of the open solution.
#pragma once

#include <map>
#include <memory>

#include "lumbrix/generator/requests.h"

namespace velmora::ide {
class Document;
class Ide;
} // namespace velmora::ide

namespace velmora::lumbrix::generator {

class IdeGeneratorAccess : public GeneratorIde {
  public:
    explicit IdeGeneratorAccess(ide::Ide &ide);
    ~IdeGeneratorAccess() override;

    TextDocument *Open(const std::string &path) override;
    std::optional<std::vector<std::string>> OpenDocumentPaths() override;

    std::optional<std::string> ProjectDirectory(const std::string &project) override;
    std::vector<std::string> ProjectFiles(const std::string &project) override;
    bool AddFilesToProject(const std::string &project, const std::string &source, const std::string &header,
                           const std::string &eventIdFile) override;

  private:
    class SelectionDocument;
    ide::Ide &ide_;
    std::map<ide::Document *, std::unique_ptr<SelectionDocument>> documents_;
};

// Joins every edit made while it lives into one undo step per document, so that one undo takes
// back a whole request. Does nothing when an undo context is open already.
class RequestUndoStep {
  public:
    explicit RequestUndoStep(ide::Ide &ide);
    ~RequestUndoStep();
    RequestUndoStep(const RequestUndoStep &) = delete;
    RequestUndoStep &operator=(const RequestUndoStep &) = delete;

  private:
    ide::Ide &ide_;
    bool opened_;
};

} // namespace velmora::lumbrix::generator
