#pragma once
// Path and name helpers of the IDE layer. Paths use "/"; a path is made absolute and cleaned
// ("a/./b/../c" is "a/c") lexically, without resolving links, so it stays the path the user gave.

#include <QString>
#include <string>
#include <string_view>

namespace velmora::ide {

std::string AbsolutePath(std::string_view path);
std::string AbsolutePath(std::string_view path, std::string_view baseFolder);
std::string FolderOf(std::string_view path);   // "/" for "/a", "" when the path has no "/"
std::string FileNameOf(std::string_view path); // the text after the last "/"
// The path of target relative to folder ("../x/a.h" when it lies outside).
std::string RelativePath(std::string_view target, std::string_view folder);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);

// A name or path (UTF-8) as text, all of it: QString::fromUtf8 and fromStdString drop a U+FEFF
// at the start as a byte order mark, which would turn the file "<U+FEFF>a.c" into "a.c" and
// write "file <U+FEFF>" back as a "file" line without a value.
QString NameText(std::string_view utf8);

} // namespace velmora::ide
