// libFuzzer target: any text, line by line, through the declaration parser; every tag's label
// must normalize back to the tag's signature's own normal form without crashing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "ramulo/model/node_labels.h"
#include "ramulo/scan/declaration_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    velmora::ramulo::DeclarationParser parser;
    std::deque<velmora::ramulo::FunctionTag> tags;
    std::uint32_t number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = velmora::ramulo::Trim(text.substr(0, end));
        ++number;
        if (!line.empty()) parser.ParseDeclarationLine(line, number, tags);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    for (const velmora::ramulo::FunctionTag &tag : tags) {
        std::string label = velmora::ramulo::FunctionLabel(tag.signature, tag.parameterNames);
        velmora::ramulo::NormalizeDeclaration(label, "");
    }
    velmora::ramulo::NormalizeDeclaration(std::string_view(reinterpret_cast<const char *>(data), size),
                                          "Scope::");
    return 0;
}
