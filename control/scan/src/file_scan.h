// What the scanner keeps while it reads one file (created fresh for each file), and the
// marker texts of the state machine sections. Internal to the scanner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ramulo/scan/declaration_parser.h"
#include "ramulo/scan/scanner.h"
#include "ramulo/scan/source_text.h"

namespace velmora::ramulo {

inline constexpr std::string_view kEventIdListOpen = "/*{{SME_EVENT_ID_LIST_DECLARE*/";
inline constexpr std::string_view kEventIdListClose = "/*}}SME_EVENT_ID_LIST_DECLARE*/";
inline constexpr std::string_view kTreeDefHead = "/*{{SME_STATE_TREE_DEF(";
inline constexpr std::string_view kTreeDefTail = "/*}}SME_STATE_TREE_DEF*/";
inline constexpr std::string_view kDeclareHead = "/*{{SME_STATE_DECLARE(";
inline constexpr std::string_view kDeclareTail = "/*}}SME_STATE_DECLARE*/";
inline constexpr std::string_view kStateDefHead = "/*{{SME_STATE_DEF(";
inline constexpr std::string_view kStateDefTail = "/*}}SME_STATE_DEF*/";
inline constexpr std::string_view kEntryMacro = "SME_STATE_ENTRY_FUNC(";
inline constexpr std::string_view kExitMacro = "SME_STATE_EXIT_FUNC(";
inline constexpr std::string_view kEventMacro = "SME_ON_EVENT(";
inline constexpr std::string_view kStateFunctionTypes = "(struct SME_APP_T*,struct SME_EVENT_T*)";

struct Scanner::FileScan {
    ScanMode mode = ScanMode::Build;
    bool refreshSections = false; // the sections update the refresh item (an application) in place
    Node refreshItem = kNoNode;
    Node project = kNoNode;
    int projectIndex = 0;
    const SourceText *text = nullptr;
    SourceFileRecord *record = nullptr;

    SectionStatus status = SS_NONE;
    std::vector<Node> stack;
    std::vector<std::string> defaultNames;
    std::uint32_t lineCounter = 0;
    std::string pending;
    DeclarationParser parser;
    int stopResult = 1; // what ParseSectionLine returned when it stopped the loop

    // The file's lines trimmed, and where each state definition header first stands: looking a
    // state's block up reads the same lines as reading the file from its start would.
    std::vector<std::string_view> trimmed;
    std::unordered_map<std::string_view, std::size_t> definitionHeaders;
    bool headersIndexed = false;

    std::string_view FileName() const { return text->FileName(); }
    const std::string &FullPath() const { return text->FullPath(); }
};

} // namespace velmora::ramulo
