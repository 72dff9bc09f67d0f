// The generator's documents and projects over the IDE layer. Every search runs through
// ide::TextSelection, whose searches work on the document's kept plain text: the many searches of a
// request between two edits share one copy of the text instead of walking the editor's blocks each
// time.
#include "lumbrix/generator/ide_generator_access.h"

#include "ide/ide.h"

namespace velmora::lumbrix::generator {

// A document of the IDE seen through the generator's TextDocument: every call goes to the
// document's own text selection. Its searches run on the document's kept plain text, built once
// per change, so the many searches of a request between two edits share one copy of the text.
class IdeGeneratorAccess::SelectionDocument : public TextDocument {
  public:
    explicit SelectionDocument(ide::Document &document) : document_(document), s_(document.Selection()) {}

    bool FindFromStart(std::string_view text) override { return s_.FindFromStart(text); }
    bool FindForward(std::string_view text) override { return s_.FindForward(text); }
    bool FindBackward(std::string_view text) override { return s_.FindBackward(text); }
    int CurrentLine() const override { return s_.CurrentLine(); }
    int CurrentColumn() const override { return s_.CurrentColumn(); }
    int LineCount() const override { return document_.LineCount(); }
    void EndOfLine() override { s_.EndOfLine(); }
    void StartOfLine() override { s_.StartOfLine(ide::LineStart::FirstText); }
    void EndOfDocument() override { s_.EndOfDocument(); }
    bool MoveTo(int line, int column, bool extend) override { return s_.MoveTo(line, column, extend); }
    bool SelectLineText(int line) override { return s_.SelectLineText(line); }
    bool SelectWholeLine(int line) override { return s_.SelectWholeLine(line); }
    std::string SelectedText() const override { return s_.Text(); }
    bool ReplaceSelection(std::string_view text) override { return s_.Replace(text); }
    bool NewLine() override { return s_.NewLine(); }
    bool Indent() override { return s_.Indent(); }
    bool DeleteSelection() override { return s_.IsEmpty() || s_.DeleteSelection(); }
    bool Backspace() override { return s_.Backspace(); }

  private:
    ide::Document &document_;
    ide::TextSelection &s_;
};

namespace {

ide::Project *ProjectNamed(ide::Ide &ide, const std::string &name) {
    for (const auto &project : ide.GetSolution().GetProjects())
        if (project->Name() == name && project->Object()) return project.get();
    return nullptr;
}

void CollectFiles(ide::ProjectItems &items, std::vector<std::string> &files) {
    for (int i = 1; i <= items.Count(); ++i) {
        ide::ProjectItem &item = *items.Item(i);
        if (item.GetKind() == ide::ProjectItem::Kind::File)
            files.push_back(item.FileNames(1));
        else
            CollectFiles(item.GetProjectItems(), files);
    }
}

} // namespace

IdeGeneratorAccess::IdeGeneratorAccess(ide::Ide &ide) : ide_(ide) {}
IdeGeneratorAccess::~IdeGeneratorAccess() = default;

TextDocument *IdeGeneratorAccess::Open(const std::string &path) {
    ide::Document *document = ide_.GetItemOperations().OpenFile(path);
    if (!document) return nullptr;
    auto &slot = documents_[document];
    if (!slot) slot = std::make_unique<SelectionDocument>(*document);
    return slot.get();
}

std::optional<std::vector<std::string>> IdeGeneratorAccess::OpenDocumentPaths() {
    std::vector<std::string> paths;
    const ide::Documents &documents = ide_.GetDocuments();
    for (int i = 1; i <= documents.Count(); ++i)
        paths.push_back(documents.Item(i)->FullName());
    return paths;
}

std::optional<std::string> IdeGeneratorAccess::ProjectDirectory(const std::string &project) {
    ide::Project *found = ProjectNamed(ide_, project);
    if (!found) return std::nullopt;
    return found->Object()->ProjectDirectory();
}

std::vector<std::string> IdeGeneratorAccess::ProjectFiles(const std::string &project) {
    std::vector<std::string> files;
    if (ide::Project *found = ProjectNamed(ide_, project)) CollectFiles(found->GetProjectItems(), files);
    return files;
}

bool IdeGeneratorAccess::AddFilesToProject(const std::string &project, const std::string &source,
                                           const std::string &header, const std::string &eventIdFile) {
    ide::Project *found = ProjectNamed(ide_, project);
    if (!found) return false;
    bool added = true;
    for (const std::string &file : {source, header, eventIdFile})
        if (!file.empty()) added = found->Object()->AddFile(file) != nullptr && added;
    return added;
}

RequestUndoStep::RequestUndoStep(ide::Ide &ide) : ide_(ide), opened_(ide.GetUndoContext().Open("Velmora")) {}

RequestUndoStep::~RequestUndoStep() {
    if (opened_) ide_.GetUndoContext().Close();
}

} // namespace velmora::lumbrix::generator
