// The requests of the tree control that create or edit generated state machine files, as the
// request worker hands them on. The source generator implements this interface; the worker
// takes the request's arguments as narrow strings (already converted from the wire) and sends
// back what comes back here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::lumbrix {

class GeneratorRequests {
public:
    virtual ~GeneratorRequests() = default;

    struct EventIdList {
        std::int32_t isOk = 0;         // SetGetEventIdListOk
        std::vector<std::string> ids;  // SetEventIdList, sent only when isOk is not 0
    };

    virtual std::int32_t editEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                         const std::string &appName, const std::string &stateName,
                                         const std::string &originEvent, const std::string &eventName,
                                         const std::string &destState, const std::string &actionName) = 0;
    virtual void createServiceFile(const std::string &filePath) = 0;
    virtual std::int32_t changeDefaultState(const std::string &srcFilePath, const std::string &app,
                                            const std::string &parent, const std::string &selected) = 0;
    // `currentList` is a copy of the control's list, taken before the call.
    virtual EventIdList getEventIdList(const std::string &serviceHdrPath,
                                       const std::vector<std::string> &currentList) = 0;
    virtual std::int32_t createAppFiles(const std::string &prjName, const std::string &appName,
                                        const std::string &entryFuncName, const std::string &exitFuncName) = 0;
    virtual std::int32_t checkAddAppAtomic(const std::string &prjName, const std::string &appName) = 0;
    virtual std::int32_t checkAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &stateName, const std::string &parent,
                                             const std::string &appName, const std::string &defChild,
                                             std::uint32_t siblingChildNum, const std::string &entryFuncName,
                                             const std::string &exitFuncName) = 0;
    // The lists are copies of the control's lists, taken before the call.
    virtual std::int32_t checkDelStateAtomic(const std::vector<std::string> &delStateList,
                                             const std::vector<std::string> &delHandlerList,
                                             const std::string &hdrFilePath, const std::string &srcFilePath,
                                             const std::string &appName, const std::string &parentName) = 0;
    virtual std::int32_t checkAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &appName, const std::string &srcState,
                                             const std::string &destState, const std::string &eventId,
                                             const std::string &handlerName) = 0;
    virtual std::int32_t checkDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &appName, const std::string &stateName,
                                             const std::string &eventName, const std::string &delAction) = 0;
    virtual std::int32_t checkMoveStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                              const std::string &stateName, const std::string &newParent,
                                              const std::string &newSibling, const std::string &appName,
                                              std::uint32_t nState) = 0;
};

}  // namespace velmora::lumbrix
