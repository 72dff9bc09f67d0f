/*
 * Forwards each generator request to the function of the same name in velmora::generator, adding
 * the IDE access, the message sink and, for application files, the file type setting. The factory
 * at the end builds the one object callers see. It holds two small adapters through which the
 * generator reaches projects and reports to the user, and both lead back to the same IdeServices.
 * Requests that edit states or events open an undo step before the generator runs and keep it
 * until the result is computed. Nothing here owns the services, so they must outlive the bridge.
 */
#include "generator_bridge.h"

#include "ide/ide.h"
#include "ide_services.h"
#include "settings.h"
#include "velmora/generator/ide_generator_access.h"
#include "velmora/generator/requests.h"

namespace velmora::lumbrix {
namespace {

namespace gen = velmora::generator;

// The IDE's documents and projects as the generator reaches them; new application files join
// their project as AddSrcHdrFilesToPrj adds them (all documents saved first, a failed addition
// shown in a message box).
class IdeForGenerator final : public gen::IdeGeneratorAccess {
public:
    // The base class is built before services_ is set, so its argument has to come from the
    // parameter and not from the member.
    explicit IdeForGenerator(IdeServices &services) : IdeGeneratorAccess(services.ide()), services_(services) {}

    // True means that the project was found and the addition was tried. A file that could not be
    // added is reported to the user by the services and does not turn the result into false.
    bool addFilesToProject(const std::string &project, const std::string &source, const std::string &header,
                           const std::string &eventIdFile) override {
        ide::Project *found = services_.findProject(project);
        if (!found) return false;
        services_.addFilesToProject(*found, source, header, eventIdFile);
        return true;
    }

private:
    IdeServices &services_;
};

class GeneratorMessages final : public gen::MessageSink {
public:
    explicit GeneratorMessages(IdeServices &services) : services_(services) {}

    // Only BoxTitle::System gives the caption "Error"; whatever other title the generator passes
    // becomes "Lumbrix".
    void errorBox(std::string_view text, gen::BoxTitle title) override {
        services_.messages().showError(title == gen::BoxTitle::System ? "Error" : "Lumbrix", text);
    }
    void paneLine(std::string_view text) override { services_.outputPane().writeLine(text); }

private:
    IdeServices &services_;
};

class GeneratorBridge final : public GeneratorRequests {
public:
    // Both adapters are built from the parameter, so they do not depend on the order in which the
    // members are declared.
    explicit GeneratorBridge(IdeServices &services) : services_(services), ide_(services), sink_(services) {}

    // The undo step is a named local, so it lives until the generator's result has been computed;
    // an unnamed temporary would end before the edit began. The braced list fills the request by
    // position, so its order must follow the fields of the generator's request type.
    std::int32_t editEventHdlDec(const std::string &src, const std::string &hdr, const std::string &app,
                                 const std::string &state, const std::string &originEvent,
                                 const std::string &eventName, const std::string &destState,
                                 const std::string &actionName) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::editEventHdlDec(ide_, sink_, {src, hdr, app, state, originEvent, eventName, destState, actionName});
    }
    // Gets the message sink but no IDE access, and opens no undo step.
    void createServiceFile(const std::string &filePath) override { gen::createServiceFile(sink_, filePath); }
    std::int32_t changeDefaultState(const std::string &src, const std::string &app, const std::string &parent,
                                    const std::string &selected) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::changeDefaultState(ide_, sink_, {src, app, parent, selected});
    }
    // Turns the generator's ok into the 1 or 0 of the interface. The ids are moved out even when
    // ok is false, so the receiver has to look at isOk first.
    EventIdList getEventIdList(const std::string &path, const std::vector<std::string> &currentList) override {
        gen::EventIdListAnswer answer = gen::getEventIdList(ide_, sink_, path, currentList);
        return {answer.ok ? 1 : 0, std::move(answer.ids)};
    }
    std::int32_t createAppFiles(const std::string &prj, const std::string &app, const std::string &entry,
                                const std::string &exit) override {
        return gen::createAppFiles(ide_, sink_, {prj, app, entry, exit, fileType()});
    }
    // Shares the argument layout of createAppFiles, but has no entry and exit function names to
    // give. Both places get the four-letter text "NULL", an ordinary string and not a null
    // pointer.
    std::int32_t checkAddAppAtomic(const std::string &prj, const std::string &app) override {
        return gen::checkAddAppAtomic(ide_, sink_, {prj, app, "NULL", "NULL", fileType()});
    }
    std::int32_t checkAddStateAtomic(const std::string &src, const std::string &hdr, const std::string &state,
                                     const std::string &parent, const std::string &app, const std::string &defChild,
                                     std::uint32_t siblings, const std::string &entry,
                                     const std::string &exit) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::checkAddStateAtomic(ide_, sink_, {src, hdr, state, parent, app, defChild, siblings, entry, exit});
    }
    // Header before source, as the interface declares it; the other editing requests that take
    // both paths have the source first.
    std::int32_t checkDelStateAtomic(const std::vector<std::string> &states, const std::vector<std::string> &functions,
                                     const std::string &hdr, const std::string &src, const std::string &app,
                                     const std::string &parent) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::checkDelStateAtomic(ide_, sink_, {states, functions, hdr, src, app, parent});
    }
    std::int32_t checkAddEventAtomic(const std::string &src, const std::string &hdr, const std::string &app,
                                     const std::string &srcState, const std::string &destState,
                                     const std::string &eventId, const std::string &handler) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::checkAddEventAtomic(ide_, sink_, {src, hdr, app, srcState, destState, eventId, handler});
    }
    std::int32_t checkDelEventAtomic(const std::string &src, const std::string &hdr, const std::string &app,
                                     const std::string &state, const std::string &event,
                                     const std::string &action) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::checkDelEventAtomic(ide_, sink_, {src, hdr, app, state, event, action});
    }
    std::int32_t checkMoveStateAtomic(const std::string &src, const std::string &hdr, const std::string &state,
                                      const std::string &newParent, const std::string &newSibling,
                                      const std::string &app, std::uint32_t count) override {
        const gen::RequestUndoStep step(services_.ide());  // the request is one undo step
        return gen::checkMoveStateAtomic(ide_, sink_, {src, hdr, state, newParent, newSibling, app, count});
    }

private:
    // Read anew for each request instead of being kept in the bridge, so no stale copy can build
    // up here. The value is optional, and its absence is passed on to the generator.
    static std::optional<long> fileType() { return ProcessSettings::instance().fileType(); }

    IdeServices &services_;
    IdeForGenerator ide_;
    GeneratorMessages sink_;
};

}  // namespace

// The caller owns the bridge, while the bridge merely refers to the services: destroy the bridge
// first.
std::unique_ptr<GeneratorRequests> makeGeneratorBridge(IdeServices &services) {
    return std::make_unique<GeneratorBridge>(services);
}

}  // namespace velmora::lumbrix
