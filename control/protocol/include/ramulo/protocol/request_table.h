// The host protocol in one place: every request of the control (_IRamuloCtrlEvents), every
// answer and notification of the add-in (IRamuloCtrl), as definition lists that the two halves
// expand into their enumerations, member names, interfaces, argument unpacking, raising,
// answer slots and the add-in's request worker. Adding a request means a row here (and the
// answer it gets, when it is a new one) and the worker's code that carries it out.
//
// RAMULO_REQUESTS(X): X(dispid, Name, Result, (parameters), Answer)
//   The request as both halves see it on narrow strings: the add-in's worker returns Result
//   from Name(parameters); the control raises it with those arguments. Each parameter's type
//   sets its wire form:
//     const std::string &  BSTR                 bool            I4 (BOOL)
//     std::uint16_t        UI2                  std::uint32_t   UI4
//     const NameList &     the address of the control's list (the add-in reads a copy)
//     std::uint32_t *      the address of the control's counters, or null
//   Answer is the IRamuloCtrl method that carries Result back (NoAnswer: the request has
//   none). A Result of std::optional sends no answer when empty; EventIdListAnswer sends
//   its flag, then the list when the flag is not 0.
//
// RAMULO_ANSWERS(X): X(dispid, Name, SlotType, slot, (wire parameters), (argument names))
//   An answer method: it stores its arguments in its slot of AnswerSlots, which is what the
//   control's raise of the request gives back.
//
// RAMULO_NOTIFICATIONS(X): X(dispid, Name, (wire parameters))
//   The add-in's notifications, carried out by the control itself.
#pragma once

// The numbers count requests and not answers, so a request and its answer can differ:
// ChangeDefaultState is request 13 and its answer is method 12. A raise uses the row twice, first
// for the parameter types and then for the Answer whose slot it returns. OpenFileAndMoveLineTo,
// for example, writes a BSTR and a UI4, fires DISPID 23 and returns openFileAndMoveLineToOk.
// GetEventIdList gives back only the flag; the list itself arrives in eventIdList. Keep the rows
// numbered from 1 without a gap, or member_names.cpp stops compiling. A // comment between rows
// would swallow the rest of the list, because the backslashes join the lines.
#define RAMULO_REQUESTS(X)                                                                                   \
    X(1, GetSlnName, std::string, (), SetSlnName)                                                            \
    X(2, IsDebuggerActive, std::int32_t, (), SetDebuggerActive)                                              \
    X(3, TestOpenedDocIsModified, std::int32_t, (const std::string &sFullPath, bool bAutoSave),              \
      SetOpenedDocIsModified)                                                                                \
    X(4, GetActiveProjectName, std::string, (), SetActiveProjectName)                                        \
    X(5, GetProjectDir, std::string, (const std::string &sProjectName), SetProjectDir)                       \
    X(6, GetProjectList, NameList, (), SetProjectList)                                                       \
    X(7, GetProjectFileList, std::optional<NameList>, (const std::string &sProjectName), SetProjectFileList) \
    X(8, AddSrcHdrFilesToPrj, std::optional<std::int32_t>,                                                   \
      (const std::string &sProjectName, const std::string &sSrcFile, const std::string &sHeadFile,           \
       const std::string &EventIdFile),                                                                      \
      SetAddSrcHdrFilesOk)                                                                                   \
    X(9, DelSrcHdrFilesFromPrj, std::optional<std::int32_t>,                                                 \
      (const std::string &sProjectName, const std::string &sSrcFile, const std::string &sHeadFile),          \
      SetDelSrcHdrFilesOk)                                                                                   \
    X(10, EditEventHdlDec, std::int32_t,                                                                     \
      (const std::string &sSrcFilePath, const std::string &sHdrFilePath, const std::string &sAppName,        \
       const std::string &sStateName, const std::string &sOriginEvent, const std::string &sEventName,        \
       const std::string &sDestState, const std::string &sActionName),                                       \
      SetEditEventHdlDecOk)                                                                                  \
    X(11, ParseCommentState, ParseCommentStateAnswer,                                                        \
      (const std::string &sCleanLine, std::uint16_t nCommentState, std::uint32_t *CountResultArray,          \
       std::uint32_t *pFuncPosLine),                                                                         \
      SetParseCommentState)                                                                                  \
    X(12, CreateServiceFile, void, (const std::string &sFilePath), NoAnswer)                                 \
    X(13, ChangeDefaultState, std::int32_t,                                                                  \
      (const std::string &sSrcFilePath, const std::string &sApp, const std::string &sParent,                 \
       const std::string &sSelected),                                                                        \
      SetChangeDefaultStateOk)                                                                               \
    X(14, GetEventIdList, EventIdListAnswer,                                                                 \
      (const std::string &sServiceHdrPath, const NameList &pEventIdList), SetGetEventIdListOk)               \
    X(15, CreateAppFiles, std::int32_t,                                                                      \
      (const std::string &sPrjName, const std::string &sAppName, const std::string &sEntryFuncName,          \
       const std::string &sExitFuncName),                                                                    \
      SetCreateAppFilesOk)                                                                                   \
    X(16, CheckAddAppAtomic, std::int32_t, (const std::string &sPrjName, const std::string &sAppName),       \
      SetAddAppAtomic)                                                                                       \
    X(17, CheckAddStateAtomic, std::int32_t,                                                                 \
      (const std::string &sSrcFilePath, const std::string &sHdrFilePath, const std::string &sStateName,      \
       const std::string &sParent, const std::string &sAppName, const std::string &sDefChild,                \
       std::uint32_t siblingChildNum, const std::string &sEntryFuncName, const std::string &sExitFuncName),  \
      SetAddStateAtomic)                                                                                     \
    X(18, CheckDelStateAtomic, std::int32_t,                                                                 \
      (const NameList &pDelStateList, const NameList &pDelHanderList, const std::string &sHdrFilePath,       \
       const std::string &sSrcFilePath, const std::string &sAppName, const std::string &sParentName),        \
      SetDelStateAtomic)                                                                                     \
    X(19, CheckAddEventAtomic, std::int32_t,                                                                 \
      (const std::string &sSrcFilePath, const std::string &sHdrFilePath, const std::string &sAppName,        \
       const std::string &sSrcState, const std::string &sDestState, const std::string &sEventID,             \
       const std::string &sHandlerName),                                                                     \
      SetAddEventAtomic)                                                                                     \
    X(20, CheckDelEventAtomic, std::int32_t,                                                                 \
      (const std::string &sSrcFilePath, const std::string &sHdrFilePath, const std::string &sAppName,        \
       const std::string &sStateName, const std::string &sEventName, const std::string &sDelAction),         \
      SetDelEventAtomic)                                                                                     \
    X(21, CheckMoveStateAtomic, std::int32_t,                                                                \
      (const std::string &sSrcFilePath, const std::string &sHdrFilePath, const std::string &sStateName,      \
       const std::string &sNewParent, const std::string &sNewSibling, const std::string &sAppName,           \
       std::uint32_t nState),                                                                                \
      SetMoveStateAtomic)                                                                                    \
    X(22, ExecuteCommand, std::int32_t, (const std::string &sCommandName), SetExecuteCommandOk)              \
    X(23, OpenFileAndMoveLineTo, std::int32_t, (const std::string &sFilePath, std::uint32_t lineNumber),     \
      SetOpenFileAndMoveLineToOk)                                                                            \
    X(24, IsFileOpen, std::int32_t, (const std::string &sFileName), SetFileOpen)                             \
    X(25, OpenFile, std::int32_t, (const std::string &sFileName), SetOpenFileOk)                             \
    X(26, OutPutStringToPane, void, (const std::string &bstrText), NoAnswer)                                 \
    X(27, CleanPane, void, (), NoAnswer)

// Each row becomes an entry in the name table, a dispatch case, a method body that stores the
// arguments, and the branch of Raise that reads the slot. The slot type selects the StoreAnswer
// overload, so a new slot type needs an overload that takes the row's argument names in that
// order. Raise returns a copy of a slot, except that a NameList comes back as a reference to the
// slot itself, which the next answer of that kind overwrites. SetEventIdList is the one row that
// no request names as its Answer. List counts are 16-bit signed, so one answer carries at most
// 32767 strings.
#define RAMULO_ANSWERS(X)                                                                                    \
    X(1, SetSlnName, std::string, slnName, (BSTR slnName), (slnName))                                        \
    X(2, SetDebuggerActive, std::int32_t, debuggerActive, (std::int32_t isActive), (isActive))               \
    X(3, SetOpenedDocIsModified, std::int32_t, openedDocIsModified, (std::int32_t isModified), (isModified)) \
    X(4, SetActiveProjectName, std::string, activeProjectName, (BSTR sPrjName), (sPrjName))                  \
    X(5, SetProjectDir, std::string, projectDir, (BSTR sPrjDir), (sPrjDir))                                  \
    X(6, SetProjectList, NameList, projectList, (BSTR * psProjectName, std::int16_t iProjectCount),          \
      (psProjectName, iProjectCount))                                                                        \
    X(7, SetProjectFileList, NameList, projectFileList, (BSTR * psFileName, std::int16_t iFileCount),        \
      (psFileName, iFileCount))                                                                              \
    X(8, SetAddSrcHdrFilesOk, std::int32_t, addSrcHdrFilesOk, (std::int32_t isOk), (isOk))                   \
    X(9, SetDelSrcHdrFilesOk, std::int32_t, delSrcHdrFilesOk, (std::int32_t isOk), (isOk))                   \
    X(10, SetEditEventHdlDecOk, std::int32_t, editEventHdlDecOk, (std::int32_t isOk), (isOk))                \
    X(11, SetParseCommentState, ParseCommentStateAnswer, parseCommentState,                                  \
      (std::int32_t isOk, std::uint32_t * CountResultArray, std::uint32_t * nFuncPosLine),                   \
      (isOk, CountResultArray, nFuncPosLine))                                                                \
    X(12, SetChangeDefaultStateOk, std::int32_t, changeDefaultStateOk, (std::int32_t isOk), (isOk))          \
    X(13, SetGetEventIdListOk, std::int32_t, getEventIdListOk, (std::int32_t isOk), (isOk))                  \
    X(14, SetEventIdList, NameList, eventIdList, (BSTR * psEventId, std::int16_t iEventCount),               \
      (psEventId, iEventCount))                                                                              \
    X(15, SetCreateAppFilesOk, std::int32_t, createAppFilesOk, (std::int32_t isOk), (isOk))                  \
    X(16, SetAddAppAtomic, std::int32_t, addAppAtomic, (std::int32_t isAtomic), (isAtomic))                  \
    X(17, SetAddStateAtomic, std::int32_t, addStateAtomic, (std::int32_t isAtomic), (isAtomic))              \
    X(18, SetDelStateAtomic, std::int32_t, delStateAtomic, (std::int32_t isAtomic), (isAtomic))              \
    X(19, SetAddEventAtomic, std::int32_t, addEventAtomic, (std::int32_t isAtomic), (isAtomic))              \
    X(20, SetDelEventAtomic, std::int32_t, delEventAtomic, (std::int32_t isAtomic), (isAtomic))              \
    X(21, SetMoveStateAtomic, std::int32_t, moveStateAtomic, (std::int32_t isAtomic), (isAtomic))            \
    X(22, SetExecuteCommandOk, std::int32_t, executeCommandOk, (std::int32_t isOk), (isOk))                  \
    X(23, SetOpenFileAndMoveLineToOk, std::int32_t, openFileAndMoveLineToOk, (std::int32_t isOk), (isOk))    \
    X(24, SetFileOpen, std::int32_t, fileOpen, (std::int32_t isOpen), (isOpen))                              \
    X(25, SetOpenFileOk, std::int32_t, openFileOk, (std::int32_t isOk), (isOk))

// These share one DISPID range with the answers and must continue it: 25 answers put
// OnDocumentSaved at 26, which is index 25 of the joined name table. Adding an answer therefore
// means renumbering every row here, and both halves have to be built from the same numbers. A row
// has no slot and gets only a name and a dispatch case from the lists' expansions in the control's
// sources, so its method body has to be written by hand. An empty parameter list, as for
// OnDebuggerModeChanged, makes the dispatcher read no arguments before the call.
#define RAMULO_NOTIFICATIONS(X)                                                                              \
    X(26, OnDocumentSaved, (BSTR sFullName))                                                                 \
    X(27, OnProjectUpdated, (std::int32_t isOpened))                                                         \
    X(28, OnItemAdded, (BSTR sItemName))                                                                     \
    X(29, OnItemRemoved, (BSTR sItemName))                                                                   \
    X(30, OnDebuggerModeChanged, ())
