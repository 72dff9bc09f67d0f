#pragma once
// The IDE's events, by source. A sink overrides the events it wants; the IDE raises each event
// synchronously on the thread that caused it, after the change it reports is complete, so a sink
// sees the new state (and may call back into the IDE, which can raise further events inside).
//
//   document events        DocumentSaved         after a document was written to its file
//   solution events        Opened                after a solution and all its projects loaded
//                          AfterClosing          after the solution was closed
//                          Renamed               after the solution file got another name
//                          ProjectAdded          after a project joined the open solution
//                          ProjectRemoved        after a project left it (still readable)
//                          ProjectRenamed        after a project's name changed
//   IDE mode events        ModeChanged           when the IDE enters or leaves debugging
//   C++ project engine     ItemAdded             a file added to a project; a project loaded
//                                                (then each of its files, then the solution's
//                                                Opened or ProjectAdded)
//                          ItemRemoved           a file removed from a project (each file of a
//                                                removed folder first, then the folder); a project
//                                                removed from the solution (before ProjectRemoved)

#include <string_view>

#include "ide/event_source.h"

namespace velmora::ide {

class Document;
class Project;
class VcItem;

// The IDE's own mode: design or debugging (running or in break mode).
enum class IdeMode { Design = 1, Debug = 2 };

class DocumentEventsSink {
  public:
    virtual ~DocumentEventsSink() = default;
    virtual void DocumentSaved(Document &) {}
};

class SolutionEventsSink {
  public:
    virtual ~SolutionEventsSink() = default;
    virtual void Opened() {}
    virtual void AfterClosing() {}
    virtual void Renamed(std::string_view /*oldName*/) {}
    virtual void ProjectAdded(Project &) {}
    virtual void ProjectRemoved(Project &) {}
    virtual void ProjectRenamed(Project &, std::string_view /*oldName*/) {}
};

class DteEventsSink {
  public:
    virtual ~DteEventsSink() = default;
    virtual void ModeChanged(IdeMode /*lastMode*/) {}
};

// The item is a file, a folder or a project (VcItem says which); the parent is the project or
// folder that holds a file or folder, and nothing for a project.
class VcProjectEngineEventsSink {
  public:
    virtual ~VcProjectEngineEventsSink() = default;
    virtual void ItemAdded(VcItem & /*item*/, VcItem * /*parent*/) {}
    virtual void ItemRemoved(VcItem & /*item*/, VcItem * /*parent*/) {}
};

using DocumentEvents = EventSource<DocumentEventsSink>;
using SolutionEvents = EventSource<SolutionEventsSink>;
using DteEvents = EventSource<DteEventsSink>;
using VcProjectEngineEvents = EventSource<VcProjectEngineEventsSink>;

class Events {
  public:
    DocumentEvents &GetDocumentEvents() { return documentEvents_; }
    SolutionEvents &GetSolutionEvents() { return solutionEvents_; }
    DteEvents &GetDteEvents() { return dteEvents_; }
    // The C++ project engine's events under their object name "VCProjectEngineEventsObject";
    // nothing for any other name.
    VcProjectEngineEvents *GetObject(std::string_view name);

  private:
    DocumentEvents documentEvents_;
    SolutionEvents solutionEvents_;
    DteEvents dteEvents_;
    VcProjectEngineEvents projectEngineEvents_;
};

} // namespace velmora::ide
