// The control's answer slots: the last value each IRamuloCtrl answer method stored. All start
// 0, empty or null; a Set... method overwrites its slot(s) and nothing else; the control reads a
// slot right after the request it belongs to has returned.
#pragma once

#include "control/protocol/name_list.h"

#include <cstdint>
#include <string>

namespace velmora::ramulo {

struct AnswerSlots {
    std::string slnName;                       // SetSlnName
    std::int32_t debuggerActive = 0;           // SetDebuggerActive
    std::int32_t openedDocIsModified = 0;      // SetOpenedDocIsModified
    std::string activeProjectName;             // SetActiveProjectName
    std::string projectDir;                    // SetProjectDir
    NameList projectList;                      // SetProjectList
    NameList projectFileList;                  // SetProjectFileList
    std::int32_t addSrcHdrFilesOk = 0;         // SetAddSrcHdrFilesOk
    std::int32_t delSrcHdrFilesOk = 0;         // SetDelSrcHdrFilesOk
    std::int32_t editEventHdlDecOk = 0;        // SetEditEventHdlDecOk
    std::int32_t parseCommentStateOk = 0;      // SetParseCommentState: its three values
    std::uint32_t *countResultArray = nullptr;
    std::uint32_t *funcPosLine = nullptr;
    std::int32_t changeDefaultStateOk = 0;     // SetChangeDefaultStateOk
    std::int32_t getEventIdListOk = 0;         // SetGetEventIdListOk
    NameList eventIdList;                      // SetEventIdList; also passed by address to GetEventIdList
    std::int32_t createAppFilesOk = 0;         // SetCreateAppFilesOk
    std::int32_t addAppAtomic = 0;             // SetAddAppAtomic
    std::int32_t addStateAtomic = 0;           // SetAddStateAtomic
    std::int32_t delStateAtomic = 0;           // SetDelStateAtomic
    std::int32_t addEventAtomic = 0;           // SetAddEventAtomic
    std::int32_t delEventAtomic = 0;           // SetDelEventAtomic
    std::int32_t moveStateAtomic = 0;          // SetMoveStateAtomic
    std::int32_t executeCommandOk = 0;         // SetExecuteCommandOk
    std::int32_t openFileAndMoveLineToOk = 0;  // SetOpenFileAndMoveLineToOk
    std::int32_t fileOpen = 0;                 // SetFileOpen
    std::int32_t openFileOk = 0;               // SetOpenFileOk

    friend bool operator==(const AnswerSlots &, const AnswerSlots &) = default;
};

} // namespace velmora::ramulo
