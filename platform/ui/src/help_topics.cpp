/*
 * Joins a help folder and a topic into a path, dropping a leading "::/" or "::\" from the topic:
 * "docs" and "::/intro.html" give "docs/intro.html", while without a folder the topic is returned
 * unchanged.
 */
#include "vui/help_topics.h"

namespace velmora::ui {

std::string HelpPage(std::string_view helpFolder, std::string_view topic) {
    if (helpFolder.empty()) return std::string(topic);
    std::string_view page = topic;
    if (page.substr(0, 3) == "::/" || page.substr(0, 3) == "::\\") page.remove_prefix(3);
    std::string path(helpFolder);
    if (path.back() != '/') path += '/';
    return path + std::string(page);
}

} // namespace velmora::ui
