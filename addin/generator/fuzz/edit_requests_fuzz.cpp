// Runs every edit request on an arbitrary header and source (the input split at its first NUL
// byte) and checks the promise each request makes: a refused request leaves both documents as
// they were, with nothing to undo; an accepted one leaves text it may undo back to the original.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "lumbrix/generator/requests.h"
#include "vtesting/memory_text_document.h"

using namespace velmora::lumbrix::generator;

namespace {

class NullSink : public MessageSink {
  public:
    void errorBox(std::string_view, BoxTitle) override {}
    void paneLine(std::string_view) override {}
};

void check(bool condition) {
    if (!condition) std::abort();
}

const std::string kHeader = "A.h", kSource = "A.cpp";

using Request = std::function<bool(TextDocuments &, MessageSink &)>;

const Request kRequests[] = {
    [](TextDocuments &d, MessageSink &s) {
        return checkAddStateAtomic(d, s, {kSource, kHeader, "N", "A", "A", "N", 1, "f", "g"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return checkAddStateAtomic(d, s, {kSource, kHeader, "N", "S", "A", "N", 3, "NULL", "NULL"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return checkDelStateAtomic(d, s, {{"S", "T"}, {"f", "h"}, kHeader, kSource, "A", "A"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return checkMoveStateAtomic(d, s, {kSource, kHeader, "S", "T", std::nullopt, "A", 2});
    },
    [](TextDocuments &d, MessageSink &s) {
        return checkMoveStateAtomic(d, s, {kSource, kHeader, "T", "A", std::string("S"), "A", 1});
    },
    [](TextDocuments &d, MessageSink &s) {
        return checkAddEventAtomic(d, s, {kSource, kHeader, "A", "S", "T", "E", "h"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return checkDelEventAtomic(d, s, {kSource, kHeader, "A", "S", "E", "h"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return editEventHdlDec(d, s, {kSource, kHeader, "A", "S", "E", "F", "", "k"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return changeDefaultState(d, s, {kSource, "A", "S", "T"});
    },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find('\0');
    const std::string header = input.substr(0, split);
    const std::string source = split == std::string::npos ? std::string() : input.substr(split + 1);

    for (const Request &request : kRequests) {
        MemoryTextDocuments documents;
        MemoryTextDocument &h = documents.add(kHeader, header);
        MemoryTextDocument &s = documents.add(kSource, source);
        const std::string headerBefore = h.text(), sourceBefore = s.text();
        NullSink sink;
        if (!request(documents, sink)) {
            check(h.text() == headerBefore && s.text() == sourceBefore);
            check(h.undoDepth() == 0 && s.undoDepth() == 0);
            continue;
        }
        while (h.undo()) {
        }
        while (s.undo()) {
        }
        check(h.text() == headerBefore && s.text() == sourceBefore);
    }
    return 0;
}
