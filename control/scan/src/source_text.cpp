// A source file read once into lines ("\n" or "\r\n" ends, any byte kept), by the shared bounded
// rule of velmora/files/file_access.h. Only regular files are read; a folder or pipe in a project
// is reported as a file that cannot be opened.
#include "ramulo/scan/source_text.h"
#include "vbase/lines.h"

#include "ramulo/model/node_labels.h"
#include "velmora/files/file_access.h"

namespace velmora::ramulo {

std::optional<SourceText> SourceText::Load(const std::string &path) {
    // Only regular files of a sensible size: a folder, a device or a pipe named in a project is a
    // file that cannot be read, and so is one too large to be a source.
    const std::optional<std::string> text = velmora::files::ReadRegularFile(path);
    if (!text) return std::nullopt;
    return FromText(path, *text);
}

SourceText SourceText::FromText(std::string path, std::string_view text) {
    SourceText source;
    source.path_ = std::move(path);
    for (std::string_view line : vbase::SplitLines(text))
        source.lines_.emplace_back(line);
    return source;
}

std::string_view SourceText::FileName() const {
    return FileNameOf(path_);
}

} // namespace velmora::ramulo
