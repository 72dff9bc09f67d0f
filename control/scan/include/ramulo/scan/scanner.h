// The source scanner: reads a project's C and C++ files line by line into the state tree
// (applications, their file nodes, nested states with their default marks, entry and exit
// functions, event handlers) and, through the declaration parser, into the tag database.
// It notes which file holds the event identifier list. Errors in the state machine sections
// go to the host's output pane; the broken application is dropped and the scan goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ramulo/model/records.h"
#include "ramulo/model/state_tree.h"
#include "ramulo/scan/host_requests.h"

namespace velmora::ramulo {

enum class ScanMode { Build, Refresh };

enum SectionStatus : std::uint8_t {
    SS_NONE = 0,
    SS_IN_DECLARE = 1,
    SS_IN_TREE_DEF = 2,
    SS_COMPLETE = 3,
    SS_ILLEGAL = 4,
    SS_TREE_TAIL_ONLY = 5,
    SS_DECLARE_TAIL_ONLY = 6,
    SS_REPORTED = 7,
};

class SourceText;

class Scanner {
  public:
    Scanner(StateTree &tree, ModelRecords &records, HostRequests &host, MessageBoxes &boxes)
        : tree_(tree), records_(records), host_(host), boxes_(boxes) {}

    // Reads file (a record of records.projects[projectIndex]) while the tree is built. A file
    // that cannot be opened is reported and its record removed from the project.
    void ScanFileBuild(int projectIndex, Node projectNode, SourceFileRecord &file);
    // The same on a file already read (its path must be the record's).
    void ScanTextBuild(int projectIndex, Node projectNode, SourceFileRecord &file, const SourceText &text);
    // Reads one file again; item is the node that stands for it (its application node or its
    // file node). False when the file cannot be opened or an application file had an error.
    bool RescanFile(Node item, Node projectNode, std::string_view path);
    bool RescanText(Node item, Node projectNode, const SourceText &text);
    // Picks the event identifier file from the marker files seen and fetches its identifiers.
    void ChooseEventIdFile(bool keepOld);

    // The application node of the last section that closed (kNoNode when it closed empty).
    Node attachNode() const { return attachNode_; }

  private:
    struct FileScan;

    SectionStatus ScanLines(FileScan &scan);
    int ParseSectionLine(FileScan &scan, std::string_view rawLine);
    int OpenSection(FileScan &scan, std::string_view line);
    int ReadTreeLine(FileScan &scan, std::string_view line);
    int ReadStateDefinition(FileScan &scan, Node item, std::string_view app, std::string_view state);
    void AddEntryExit(FileScan &scan, Node item, std::string_view prefix, std::string_view function);
    void AddHandler(FileScan &scan, Node item, std::string_view event, std::string_view handler,
                    std::string_view target);
    void FinishFile(FileScan &scan);
    void AttachFunctions(FileScan &scan, Node parent);
    void ReportError(FileScan &scan);
    void SweepAfterRescan(FileScan &scan);

    Node FindApplication(Node projectNode, std::string_view name) const;
    Node ReuseOrInsert(bool reuse, Node parent, std::uint32_t kind, std::string_view label, int image,
                       std::uint32_t flags, InsertPlace place);

    StateTree &tree_;
    ModelRecords &records_;
    HostRequests &host_;
    MessageBoxes &boxes_;
    Node attachNode_ = kNoNode;
};

} // namespace velmora::ramulo
