// Help topics. The help "file" is a folder of HTML pages; a topic names a page in it the way
// the help calls do: "::/new_state.htm" is the page new_state.htm of the folder.
#pragma once

#include <string>
#include <string_view>

namespace velmora::ui {

// The page a help path plus topic names: "<HelpFolder>/<page>". With an empty help path the
// result is the topic alone, which names no page.
std::string HelpPage(std::string_view helpFolder, std::string_view topic);

} // namespace velmora::ui
