// Feeds arbitrary text to both readers of an event identifier list file (the open document and
// the file on disk) and checks what every caller relies on: each name is a non-empty piece
// without commas or initializers, the answer is given, and the document is left unchanged.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "lumbrix/generator/event_id_list.h"
#include "lumbrix/generator/requests.h"
#include "vtesting/memory_text_document.h"

using namespace velmora::lumbrix::generator;

namespace {

class NullSink : public MessageSink {
  public:
    void ErrorBox(std::string_view, BoxTitle) override {}
    void PaneLine(std::string_view) override {}
};

void check(bool condition) {
    if (!condition) std::abort();
}

void checkNames(const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        check(!name.empty());
        check(name.find(',') == std::string::npos);
        check(name.find('=') == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);

    std::istringstream file(text);
    if (const auto names = EventIdsOfFile(file)) checkNames(*names);

    MemoryTextDocuments documents;
    MemoryTextDocument &document = documents.Add("Events.h", text);
    const std::string before = document.Text();
    NullSink sink;
    const EventIdListAnswer answer = GetEventIdList(documents, sink, "Events.h", {"EV_OLD"});
    check(answer.ok);
    checkNames(answer.ids);
    for (const std::string &name : answer.ids)
        check(name.find_first_of(" \t") == std::string::npos);
    check(document.Text() == before && document.UndoDepth() == 0);
    return 0;
}
