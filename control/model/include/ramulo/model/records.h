// The records the control keeps beside its tree: per project its files with the functions
// defined in them (the tag database) and its applications with their two files; and the
// event identifier file with its identifiers.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ramulo {

struct FunctionTag {
    std::string signature;      // normalized: no blanks, no parameter names, no return type
    std::string parameterNames; // joined by ":"
    std::uint32_t line = 0;     // 1-based line where the definition's body opened
};

struct SourceFileRecord {
    std::string path;             // as the host gave it in the project's file list
    std::deque<FunctionTag> tags; // a new tag goes to the front
};

struct ProjectRecord {
    std::string name;
    std::list<SourceFileRecord> files; // a new file goes to the front; references stay valid
};

struct AppRecord {
    std::string name;
    std::string sourcePath; // where its state tree definition was read; may be empty
    std::string headerPath; // where its state declaration was read; may be empty
};

using AppRecordList = std::deque<AppRecord>; // a new record goes to the front

struct ModelRecords {
    std::vector<ProjectRecord> projects; // in the order of the host's project list
    std::vector<AppRecordList> apps;     // parallel to projects
    std::string eventIdFilePath;
    std::vector<std::string> eventIds;
    std::vector<std::string> eventIdMarkerFiles; // scanner's scratch list

    // Frees every project record with its files and tags and every application list.
    void FreeRecords();

    // The project with that name, compared without regard to case; -1 when there is none.
    int ProjectIndex(std::string_view projectName) const;
    // The application record of that name in a project (without regard to case); null when
    // the project index or the record is missing.
    AppRecord *FindApp(int projectIndex, std::string_view appName);
    const AppRecord *FindApp(int projectIndex, std::string_view appName) const;
    // Finds or creates (at the front) the application record of that name.
    AppRecord &AppFor(int projectIndex, std::string_view appName);
    // The first file record of the project whose path equals path without regard to case.
    SourceFileRecord *FindFile(int projectIndex, std::string_view path);
};

} // namespace velmora::ramulo
