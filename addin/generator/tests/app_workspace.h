// An application's header and source open as documents in memory, as the edit requests find
// them in the editor, with helpers to read and check them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "recording_sink.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"
#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator::testing {

struct AppWorkspace {
    explicit AppWorkspace(std::string app = "Lamp", std::string entry = "LampEntry",
                          std::string exit = "NULL")
        : app(std::move(app)) {
        header = headerFile = this->app + ".h";
        source = sourceFile = this->app + ".cpp";
        documents.Add(headerFile, HeaderFileText(this->app, entry, exit));
        documents.Add(sourceFile, SourceFileText(this->app, entry, exit));
    }
    // Replaces a document's text, as if the user had written it that way.
    void SetHeader(std::string_view text) { documents.Add(headerFile, text); }
    void SetSource(std::string_view text) { documents.Add(sourceFile, text); }

    MemoryTextDocument &HeaderDoc() { return *documents.Find(headerFile); }
    MemoryTextDocument &SourceDoc() { return *documents.Find(sourceFile); }
    std::string HeaderText() { return HeaderDoc().Text(); }
    std::string SourceText() { return SourceDoc().Text(); }

    bool AddState(std::string state, std::string parent, unsigned position, std::string defaultChild = "",
                  std::string entry = "NULL", std::string exit = "NULL") {
        return CheckAddStateAtomic(documents, sink,
                                   {source, header, state, parent, app, defaultChild, position, entry, exit});
    }
    bool MoveState(std::string state, std::string newParent, std::optional<std::string> sibling,
                   unsigned count) {
        return CheckMoveStateAtomic(documents, sink, {source, header, state, newParent, sibling, app, count});
    }
    bool DeleteStates(std::vector<std::string> states, std::vector<std::string> functions,
                      std::string parent) {
        return CheckDelStateAtomic(documents, sink, {states, functions, header, source, app, parent});
    }
    bool AddHandler(std::string state, std::string event, std::string action, std::string destination) {
        return CheckAddEventAtomic(documents, sink, {source, header, app, state, destination, event, action});
    }
    bool DeleteHandler(std::string state, std::string event, std::string action) {
        return CheckDelEventAtomic(documents, sink, {source, header, app, state, event, action});
    }
    bool EditHandler(std::string state, std::string oldEvent, std::string newEvent, std::string destination,
                     std::string newAction) {
        return EditEventHdlDec(documents, sink,
                               {source, header, app, state, oldEvent, newEvent, destination, newAction});
    }
    bool ChangeDefault(std::string parent, std::string newDefault) {
        return ChangeDefaultState(documents, sink, {source, app, parent, newDefault});
    }

    std::string app;
    std::string header, source;         // the paths the requests name
    std::string headerFile, sourceFile; // the documents' paths
    MemoryTextDocuments documents;
    RecordingSink sink;
};

// The lines of a text that hold the given piece, in order, without their line ends.
std::vector<std::string> LinesHolding(const std::string &text, std::string_view piece);
// The text of the lines between the line holding `from` and the next line holding `to`.
std::string Between(const std::string &text, std::string_view from, std::string_view to);

} // namespace velmora::lumbrix::generator::testing
