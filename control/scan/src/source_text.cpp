#include "ramulo/scan/source_text.h"
#include "vbase/lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ramulo/model/node_labels.h"

namespace ramulo {

std::optional<SourceText> SourceText::Load(const std::string &path) {
    // Only regular files: a folder or a pipe named in a project is a file that cannot be read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return FromText(path, text);
}

SourceText SourceText::FromText(std::string path, std::string_view text) {
    SourceText source;
    source.path_ = std::move(path);
    for (std::string_view line : vbase::SplitLines(text))
        source.lines_.emplace_back(line);
    return source;
}

std::string_view SourceText::fileName() const {
    return FileNameOf(path_);
}

} // namespace ramulo
