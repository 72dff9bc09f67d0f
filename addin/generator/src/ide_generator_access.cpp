// The generator's documents and projects over the IDE layer. Every search runs through
// ide::TextSelection, whose searches work on the document's kept plain text: the many searches of a
// request between two edits share one copy of the text instead of walking the editor's blocks each
// time.
#include "velmora/generator/ide_generator_access.h"

#include "ide/ide.h"

namespace velmora::lumbrix::generator {

// A document of the IDE seen through the generator's TextDocument: every call goes to the
// document's own text selection. Its searches run on the document's kept plain text, built once
// per change, so the many searches of a request between two edits share one copy of the text.
class IdeGeneratorAccess::SelectionDocument : public TextDocument {
  public:
    explicit SelectionDocument(ide::Document &document) : document_(document), s_(document.selection()) {}

    bool findFromStart(std::string_view text) override { return s_.findFromStart(text); }
    bool findForward(std::string_view text) override { return s_.findForward(text); }
    bool findBackward(std::string_view text) override { return s_.findBackward(text); }
    int currentLine() const override { return s_.currentLine(); }
    int currentColumn() const override { return s_.currentColumn(); }
    int lineCount() const override { return document_.lineCount(); }
    void endOfLine() override { s_.endOfLine(); }
    void startOfLine() override { s_.startOfLine(ide::LineStart::FirstText); }
    void endOfDocument() override { s_.endOfDocument(); }
    bool moveTo(int line, int column, bool extend) override { return s_.moveTo(line, column, extend); }
    bool selectLineText(int line) override { return s_.selectLineText(line); }
    bool selectWholeLine(int line) override { return s_.selectWholeLine(line); }
    std::string selectedText() const override { return s_.text(); }
    bool replaceSelection(std::string_view text) override { return s_.replace(text); }
    bool newLine() override { return s_.newLine(); }
    bool indent() override { return s_.indent(); }
    bool deleteSelection() override { return s_.isEmpty() || s_.deleteSelection(); }
    bool backspace() override { return s_.backspace(); }

  private:
    ide::Document &document_;
    ide::TextSelection &s_;
};

namespace {

ide::Project *projectNamed(ide::Ide &ide, const std::string &name) {
    for (const auto &project : ide.solution().projects())
        if (project->name() == name && project->object()) return project.get();
    return nullptr;
}

void collectFiles(ide::ProjectItems &items, std::vector<std::string> &files) {
    for (int i = 1; i <= items.count(); ++i) {
        ide::ProjectItem &item = *items.item(i);
        if (item.kind() == ide::ProjectItem::Kind::File)
            files.push_back(item.fileNames(1));
        else
            collectFiles(item.projectItems(), files);
    }
}

} // namespace

IdeGeneratorAccess::IdeGeneratorAccess(ide::Ide &ide) : ide_(ide) {}
IdeGeneratorAccess::~IdeGeneratorAccess() = default;

TextDocument *IdeGeneratorAccess::open(const std::string &path) {
    ide::Document *document = ide_.itemOperations().openFile(path);
    if (!document) return nullptr;
    auto &slot = documents_[document];
    if (!slot) slot = std::make_unique<SelectionDocument>(*document);
    return slot.get();
}

std::optional<std::vector<std::string>> IdeGeneratorAccess::openDocumentPaths() {
    std::vector<std::string> paths;
    const ide::Documents &documents = ide_.documents();
    for (int i = 1; i <= documents.count(); ++i)
        paths.push_back(documents.item(i)->fullName());
    return paths;
}

std::optional<std::string> IdeGeneratorAccess::projectDirectory(const std::string &project) {
    ide::Project *found = projectNamed(ide_, project);
    if (!found) return std::nullopt;
    return found->object()->projectDirectory();
}

std::vector<std::string> IdeGeneratorAccess::projectFiles(const std::string &project) {
    std::vector<std::string> files;
    if (ide::Project *found = projectNamed(ide_, project)) collectFiles(found->projectItems(), files);
    return files;
}

bool IdeGeneratorAccess::addFilesToProject(const std::string &project, const std::string &source,
                                           const std::string &header, const std::string &eventIdFile) {
    ide::Project *found = projectNamed(ide_, project);
    if (!found) return false;
    bool added = true;
    for (const std::string &file : {source, header, eventIdFile})
        if (!file.empty()) added = found->object()->addFile(file) != nullptr && added;
    return added;
}

RequestUndoStep::RequestUndoStep(ide::Ide &ide) : ide_(ide), opened_(ide.undoContext().open("Velmora")) {}

RequestUndoStep::~RequestUndoStep() {
    if (opened_) ide_.undoContext().close();
}

} // namespace velmora::lumbrix::generator
