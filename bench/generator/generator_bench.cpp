// Adding, moving and deleting a state in a large application, one request per iteration, on the
// in-memory editor and on the IDE layer's documents. The floor is one copy of the source text,
// what any edit that rewrote the file would cost at least.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "big_application.h"
#include "lumbrix/generator/requests.h"
#include "vtesting/memory_text_document.h"
#ifdef VELMORA_BENCH_IDE
#include "ide/ide.h"
#include "lumbrix/generator/ide_generator_access.h"
#endif

namespace velmora::lumbrix::generator::bench {
namespace {

class CountingSink : public MessageSink {
  public:
    void ErrorBox(std::string_view text, BoxTitle) override { throw std::runtime_error(std::string(text)); }
    void PaneLine(std::string_view text) override { throw std::runtime_error(std::string(text)); }
};

const std::string kHeader = "Big.h", kSource = "Big.cpp";

// The middle group of the application: its first state and its ten states with their functions.
struct MiddleGroup {
    explicit MiddleGroup(int states) : first(states / 20 * 10 + 1) {
        for (int i = first; i < first + 10; ++i) {
            const std::string s = "S" + std::to_string(i);
            names.push_back(s);
            for (const char *suffix : {"Entry", "Exit", "Act"})
                functions.push_back(s + suffix);
        }
    }
    int first;
    std::vector<std::string> names, functions;
};

using Request = std::function<bool(TextDocuments &, MessageSink &)>;

Request AddRequest(int states) {
    const MiddleGroup group(states);
    // The new state is the last child of the middle group's first state.
    const unsigned k = static_cast<unsigned>(group.first + 10);
    return [=](TextDocuments &documents, MessageSink &sink) {
        return CheckAddStateAtomic(
            documents, sink,
            {kSource, kHeader, "New", group.names[0], "Big", "New", k, "NewEntry", "NewExit"});
    };
}

Request MoveRequest(int states) {
    const MiddleGroup group(states);
    return [=](TextDocuments &documents, MessageSink &sink) {
        return CheckMoveStateAtomic(documents, sink,
                                    {kSource, kHeader, group.names[0], "Big", std::nullopt, "Big", 10});
    };
}

Request DeleteRequest(int states) {
    const MiddleGroup group(states);
    return [=](TextDocuments &documents, MessageSink &sink) {
        return CheckDelStateAtomic(documents, sink,
                                   {group.names, group.functions, kHeader, kSource, "Big", "Big"});
    };
}

void RunInMemory(benchmark::State &state, Request (*make)(int)) {
    const int states = static_cast<int>(state.range(0));
    const ApplicationFiles files = BigApplication(states);
    const Request request = make(states);
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryTextDocuments documents;
        documents.Add(kHeader, files.header);
        documents.Add(kSource, files.source);
        state.ResumeTiming();
        if (!request(documents, sink)) state.SkipWithError("the request answered 0");
        state.PauseTiming();
        documents = MemoryTextDocuments(); // freed outside the timing
        state.ResumeTiming();
    }
    state.counters["source_lines"] = files.sourceLines;
}

void BM_AddState(benchmark::State &state) {
    RunInMemory(state, AddRequest);
}
void BM_MoveState(benchmark::State &state) {
    RunInMemory(state, MoveRequest);
}
void BM_DeleteState(benchmark::State &state) {
    RunInMemory(state, DeleteRequest);
}

void BM_FloorCopySource(benchmark::State &state) {
    const ApplicationFiles files = BigApplication(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string copy = files.source;
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["source_lines"] = files.sourceLines;
}

#define SIZES ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_AddState) SIZES;
BENCHMARK(BM_MoveState) SIZES;
BENCHMARK(BM_DeleteState) SIZES;
BENCHMARK(BM_FloorCopySource) SIZES;

#ifdef VELMORA_BENCH_IDE
// The same requests on documents of the IDE layer, opened from files in a temporary folder, each
// inside the undo step the add-in opens around a request.
void RunInIde(benchmark::State &state, Request (*make)(int)) {
    namespace fs = std::filesystem;
    const int states = static_cast<int>(state.range(0));
    const ApplicationFiles files = BigApplication(states);
    const fs::path folder = fs::temp_directory_path() / ("velmora-generator-bench-" + std::to_string(states));
    fs::create_directories(folder);
    std::ofstream(folder / kHeader) << files.header;
    std::ofstream(folder / kSource) << files.source;
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const Request request = make(states);
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        auto ide = std::make_unique<ide::Ide>();
        IdeGeneratorAccess access(*ide);
        for (const std::string &file : {kHeader, kSource})
            access.Open((folder / file).string());
        state.ResumeTiming();
        {
            const RequestUndoStep step(*ide); // one undo step per request, as the add-in runs it
            if (!request(access, sink)) state.SkipWithError("the request answered 0");
        }
        state.PauseTiming();
        ide.reset();
        state.ResumeTiming();
    }
    fs::current_path(previous);
    fs::remove_all(folder);
    state.counters["source_lines"] = files.sourceLines;
}

void BM_IdeAddState(benchmark::State &state) {
    RunInIde(state, AddRequest);
}
void BM_IdeMoveState(benchmark::State &state) {
    RunInIde(state, MoveRequest);
}
void BM_IdeDeleteState(benchmark::State &state) {
    RunInIde(state, DeleteRequest);
}
BENCHMARK(BM_IdeAddState) SIZES;
BENCHMARK(BM_IdeMoveState) SIZES;
BENCHMARK(BM_IdeDeleteState) SIZES;
#endif

} // namespace
} // namespace velmora::lumbrix::generator::bench

BENCHMARK_MAIN();
