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

// Discards what the requests report, since only their return value and the documents' contents are
// checked.
class NullSink : public MessageSink {
  public:
    void ErrorBox(std::string_view, BoxTitle) override {}
    void PaneLine(std::string_view) override {}
};

// Aborts so that the fuzzer records the input as a failure; unlike assert, it also works in builds
// that define NDEBUG.
void check(bool condition) {
    if (!condition) std::abort();
}

const std::string kHeader = "A.h", kSource = "A.cpp";

using Request = std::function<bool(TextDocuments &, MessageSink &)>;

// The arguments are fixed, and the fuzzer varies only the text of the two documents they name.
const Request kRequests[] = {
    [](TextDocuments &d, MessageSink &s) {
        return CheckAddStateAtomic(d, s, {kSource, kHeader, "N", "A", "A", "N", 1, "f", "g"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return CheckAddStateAtomic(d, s, {kSource, kHeader, "N", "S", "A", "N", 3, "NULL", "NULL"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return CheckDelStateAtomic(d, s, {{"S", "T"}, {"f", "h"}, kHeader, kSource, "A", "A"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return CheckMoveStateAtomic(d, s, {kSource, kHeader, "S", "T", std::nullopt, "A", 2});
    },
    [](TextDocuments &d, MessageSink &s) {
        return CheckMoveStateAtomic(d, s, {kSource, kHeader, "T", "A", std::string("S"), "A", 1});
    },
    [](TextDocuments &d, MessageSink &s) {
        return CheckAddEventAtomic(d, s, {kSource, kHeader, "A", "S", "T", "E", "h"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return CheckDelEventAtomic(d, s, {kSource, kHeader, "A", "S", "E", "h"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return EditEventHdlDec(d, s, {kSource, kHeader, "A", "S", "E", "F", "", "k"});
    },
    [](TextDocuments &d, MessageSink &s) {
        return ChangeDefaultState(d, s, {kSource, "A", "S", "T"});
    },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find('\0');
    const std::string header = input.substr(0, split);
    // Without a NUL the whole input is the header and the source is empty. The test is needed
    // because npos + 1 wraps to 0, which would make the source a second copy of the input. Later
    // NULs stay in the source.
    const std::string source = split == std::string::npos ? std::string() : input.substr(split + 1);

    for (const Request &request : kRequests) {
        // New documents for each request, so that no edit or undo step of one request reaches the
        // next.
        MemoryTextDocuments documents;
        MemoryTextDocument &h = documents.Add(kHeader, header);
        MemoryTextDocument &s = documents.Add(kSource, source);
        const std::string headerBefore = h.Text(), sourceBefore = s.Text();
        NullSink sink;
        if (!request(documents, sink)) {
            // Equal text alone is not enough: an edit reversed by a second edit would restore the
            // text but leave steps in the undo history, which the depth check catches.
            check(h.Text() == headerBefore && s.Text() == sourceBefore);
            check(h.UndoDepth() == 0 && s.UndoDepth() == 0);
            continue;
        }
        // A request may edit either document, so both histories are unwound completely before the
        // texts are compared. The loops rely on Undo returning false once nothing is left.
        while (h.Undo()) {
        }
        while (s.Undo()) {
        }
        check(h.Text() == headerBefore && s.Text() == sourceBefore);
    }
    return 0;
}
