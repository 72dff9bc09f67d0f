// CreateServiceFile and GetEventIdList: the event identifier list file.
//
// A list file that CreateServiceFile cannot write is reported as "The file: <path> could not be
// created.". GetEventIdList reads a list file that is not open by the shared bounded rule (a
// device, a pipe or a huge file gets the open failure's pane line and a second one with the reason,
// and the answer keeps the current list).
#include <algorithm>
#include <sstream>

#include "velmora/files/file_access.h"
#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/editing_primitives.h"
#include "lumbrix/generator/event_id_list.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"
#include "vbase/case_compare.h"

namespace velmora::lumbrix::generator {

namespace {

// The text after the last "/" or "\".
std::string FileNameOf(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The document open in the editor, possibly with unsaved changes. The caret goes back where it was.
std::optional<std::vector<std::string>> EventIdsOfDocument(TextDocument &doc, MessageSink &sink,
                                                           const std::string &path) {
    const int caretLine = doc.CurrentLine(), caretColumn = doc.CurrentColumn();
    std::optional<std::vector<std::string>> ids;
    const std::optional<int> open = FindLineFromStart(doc, marker::kEventIdOpen);
    const std::optional<int> close = open ? FindLineForward(doc, marker::kEventIdClose) : std::nullopt;
    if (!open) {
        sink.ErrorBox(message::ExpectedShort(path, marker::kEventIdOpen), BoxTitle::System);
    } else if (!close) {
        sink.ErrorBox(message::ExpectedShort(path, marker::kEventIdClose), BoxTitle::System);
    } else {
        EventIdTextGatherer gatherer;
        for (const std::string &line : CompactedInnerLines(doc, {*open, *close}))
            if (!line.empty()) gatherer.AddLine(line);
        ids = EventIdsOfGatheredText(gatherer.Text());
    }
    doc.MoveTo(caretLine, caretColumn);
    return ids;
}

// The file may come from anywhere: a device, a pipe or a huge file is refused unread, and the
// pane says why, after the line every failure to open it gets.
std::optional<std::vector<std::string>> EventIdsOnDisk(MessageSink &sink, const std::string &path) {
    std::string reason;
    const std::optional<std::string> text = files::ReadRegularFile(path, &reason);
    if (!text) {
        sink.PaneLine(message::EventIdFileOpenFailure(path));
        sink.PaneLine(message::FileRefused(path, reason));
        return std::nullopt;
    }
    std::istringstream lines(*text);
    return EventIdsOfFile(lines);
}

} // namespace

void CreateServiceFile(MessageSink &sink, const std::string &path) {
    // Replaced whole: a disk that fails the write leaves a list file that exists as it was.
    if (!files::ReplaceFileSafely(path, EventIdFileText(FileNameOf(path))))
        sink.ErrorBox("The file: " + path + " could not be created.", BoxTitle::Application);
}

EventIdListAnswer GetEventIdList(TextDocuments &ide, MessageSink &sink, const std::string &path,
                                 const std::vector<std::string> &currentList) {
    const std::optional<std::vector<std::string>> openPaths = ide.OpenDocumentPaths();
    if (!openPaths) return {};
    std::optional<std::vector<std::string>> ids;
    const auto open = std::find_if(openPaths->begin(), openPaths->end(),
                                   [&](const std::string &p) { return vbase::EqualsIgnoringCase(p, path); });
    if (open == openPaths->end()) {
        ids = EventIdsOnDisk(sink, path);
    } else if (TextDocument *doc = ide.Open(*open)) {
        ids = EventIdsOfDocument(*doc, sink, path);
    }
    return {true, ids ? *ids : currentList};
}

} // namespace velmora::lumbrix::generator
