// A host that answers the control's requests from tables, for the tests and benchmarks of
// the scanner and the loading of a solution. ParseCommentState follows the line classifier:
// a line continues when it ends in a backslash and holds no "//" and no "/*".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ramulo/scan/host_requests.h"

namespace velmora::ramulo::testing {

// Plays the host and its message boxes in one object: a test fills the answer fields, runs the
// code under test, then reads what was asked and shown. List lookups give nullopt for an unknown
// key, which differs from an entry with an empty list. Two requests also change the answers:
// ParseCommentState remembers its last result, and TestOpenedDocIsModified can mark a document as
// saved.
class FakeHost : public HostRequests, public MessageBoxes {
  public:
    int ParseCommentState(std::string_view line, std::uint16_t, std::uint32_t *,
                          std::uint32_t *lineCounter) override {
        ++parseRequests;
        // With the classifier disconnected the caller gets the previous answer again and its line
        // counter stays put, though the request is still counted.
        if (!classifierConnected) return lastContinues;
        ++*lineCounter;
        // The empty check must come first, because back() on an empty view is undefined. A line "a
        // + \" gives 1, while "a // b \" gives 0.
        lastContinues = !line.empty() && line.back() == '\\' && line.find("//") == std::string_view::npos &&
                        line.find("/*") == std::string_view::npos;
        return lastContinues;
    }
    void OutPutStringToPane(std::string_view text) override { pane.emplace_back(text); }
    std::optional<NameVector> GetEventIdList(std::string_view path) override {
        // Noted before the lookup, so paths without a list appear too.
        eventIdRequests.emplace_back(path);
        auto found = eventIdLists.find(std::string(path));
        if (found == eventIdLists.end()) return std::nullopt;
        return found->second;
    }
    std::string GetSlnName() override { return solutionName; }
    std::optional<NameVector> GetProjectList() override { return projects; }
    std::optional<NameVector> GetProjectFileList(std::string_view project) override {
        auto found = projectFiles.find(std::string(project));
        if (found == projectFiles.end()) return std::nullopt;
        return found->second;
    }
    int ExecuteCommand(std::string_view command) override {
        commands.emplace_back(command);
        return executeCommandAnswer;
    }
    int TestOpenedDocIsModified(std::string_view path, bool autoSave) override {
        modifiedQueries.emplace_back(path);
        auto found = modifiedDocuments.find(std::string(path));
        if (found == modifiedDocuments.end() || !found->second) return 0;
        // Plays the save: this call still answers 1, and the next one for the same path answers 0.
        // Without autoSave the document stays modified.
        if (autoSave) found->second = false;
        return 1;
    }
    void ShowError(std::string_view text, std::string_view caption) override {
        errorBoxes.push_back(std::string(caption) + ": " + std::string(text));
    }

    // Answers
    bool classifierConnected = true;
    int lastContinues = 0;
    std::map<std::string, NameVector> eventIdLists;
    std::string solutionName = "Demo";
    // Unset until a test fills it, so by default GetProjectList gives no answer rather than an
    // empty list.
    std::optional<NameVector> projects;
    std::map<std::string, NameVector> projectFiles;
    int executeCommandAnswer = 1;
    // True means the document has unsaved changes; a path that is not listed counts as unmodified.
    std::map<std::string, bool> modifiedDocuments;

    // What was asked and shown
    long parseRequests = 0;
    std::vector<std::string> pane;
    std::vector<std::string> eventIdRequests;
    std::vector<std::string> commands;
    std::vector<std::string> modifiedQueries;
    std::vector<std::string> errorBoxes;
};

} // namespace velmora::ramulo::testing
