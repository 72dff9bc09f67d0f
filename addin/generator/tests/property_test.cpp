// Random sequences of requests on random applications, as the tree control would send them.
// After every request: it answered 1, the user's text outside the regions is byte-for-byte
// what it was (the source may only grow by bodies at its end), and the two files, compiled as
// C and as C++ with the engine's header and linked with the engine, give a program that
// activates the application and reaches the default state the tree says it must.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "app_workspace.h"

namespace velmora::lumbrix::generator::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEvents = {"EV_A", "EV_B", "EV_C", "EV_D", "EV_E", "EV_F"};
constexpr int kMaxDepth = 15; // states below the application, as the engine allows

struct Handler {
    std::string event, action, destination;
};

struct State {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    std::string defaultChild; // empty for none
    std::string entry = "NULL", exit = "NULL";
    std::vector<Handler> handlers;
};

// The application's tree as the control holds it.
class TreeModel {
  public:
    explicit TreeModel(std::string app, std::string entry, std::string exit) {
        states_.push_back({app, -1, {}, {}, entry, exit, {}});
    }
    const State &at(int i) const { return states_[i]; }
    State &at(int i) { return states_[i]; }
    const std::string &app() const { return states_[0].name; }

    std::vector<int> preorder(int from = 0) const {
        std::vector<int> order{from};
        for (int child : states_[from].children) {
            const std::vector<int> sub = preorder(child);
            order.insert(order.end(), sub.begin(), sub.end());
        }
        return order;
    }
    int depth(int i) const { return states_[i].parent < 0 ? 0 : depth(states_[i].parent) + 1; }
    int height(int i) const {
        int h = 0;
        for (int child : states_[i].children)
            h = std::max(h, height(child) + 1);
        return h;
    }
    bool inSubtree(int i, int root) const {
        for (; i >= 0; i = states_[i].parent)
            if (i == root) return true;
        return false;
    }
    int add(State state) {
        states_.push_back(std::move(state));
        const int i = static_cast<int>(states_.size()) - 1;
        states_[states_[i].parent].children.push_back(i);
        return i;
    }
    void detach(int i) {
        auto &siblings = states_[states_[i].parent].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), i));
    }
    // The state that activation ends in, by the default children.
    std::string defaultLeaf() const {
        int i = 0;
        while (!states_[i].defaultChild.empty() && states_[i].defaultChild != "-1")
            i = find(states_[i].defaultChild);
        return states_[i].name;
    }
    int find(const std::string &name) const {
        for (int i : preorder())
            if (states_[i].name == name) return i;
        return -1;
    }

  private:
    std::vector<State> states_;
};

// The parts of the files that belong to the user: everything outside the regions.
struct UserText {
    std::vector<std::string> header;
    std::vector<std::string> source; // the last piece may gain bodies at its end
};

size_t lineEnd(const std::string &text, const std::string &marker) {
    return text.find('\n', text.find(marker)) + 1;
}
size_t lineStart(const std::string &text, const std::string &marker) {
    return text.rfind('\n', text.find(marker)) + 1;
}

UserText userText(const std::string &app, const std::string &header, const std::string &source) {
    UserText user;
    user.header = {header.substr(0, lineEnd(header, marker::declareOpen(app))),
                   header.substr(lineStart(header, std::string(marker::kDeclareClose)),
                                 lineEnd(header, marker::handlerOpen(app)) -
                                     lineStart(header, std::string(marker::kDeclareClose))),
                   header.substr(lineStart(header, std::string(marker::kHandlerClose)))};
    const size_t separator = lineStart(source, std::string(marker::kSeparator));
    user.source = {source.substr(0, lineEnd(source, marker::stateDefOpen(app, app))),
                   source.substr(separator, lineEnd(source, marker::treeOpen(app)) - separator),
                   source.substr(lineStart(source, std::string(marker::kTreeClose)))};
    return user;
}

// The user's own lines, written into the created files before any request.
void addUserText(AppWorkspace &w) {
    auto insertAfterLine = [](std::string text, const std::string &marker, const std::string &lines) {
        return text.insert(lineEnd(text, marker), lines);
    };
    std::string header = w.headerText();
    header = insertAfterLine(header, "#include \"sme.h\"", "/* user: notes on " + w.app + " */\n");
    header = insertAfterLine(header, "SME_END_STATE_DECLARE", "\n/* user: between the regions */\n");
    header.insert(header.rfind("#ifdef __cplusplus"), "int userHeaderFunction(void);\n\n");
    std::string source = w.sourceText();
    source =
        insertAfterLine(source, "#include \"" + w.app + ".h\"", "#include \"Events.h\"\n/* user: code */\n");
    source = insertAfterLine(source, "SME_END_STATE_TREE_DEF", "\n/* user: after the tree */\n");
    source += "int userSourceFunction(void) { return 7; }\n";
    w.setHeader(header);
    w.setSource(source);
}

// One random application and the random requests made on it.
class RandomSession {
  public:
    RandomSession(unsigned seed, int index)
        : random_(seed), model_("P" + std::to_string(index), maybeFunction(), maybeFunction()),
          w_(model_.app(), model_.at(0).entry, model_.at(0).exit) {
        addUserText(w_);
        user_ = userText(w_.app, w_.headerText(), w_.sourceText());
    }

    // Makes one random request (and the default changes the control sends with it); answers a
    // description of what went wrong (a request answered 0, reported something or touched the
    // user's text), or nothing.
    std::string step() {
        using Request = std::string (RandomSession::*)();
        const Request requests[] = {&RandomSession::addState,    &RandomSession::addState,
                                    &RandomSession::addState,    &RandomSession::deleteSubtree,
                                    &RandomSession::moveSubtree, &RandomSession::addHandler,
                                    &RandomSession::addHandler,  &RandomSession::deleteHandler,
                                    &RandomSession::editHandler, &RandomSession::changeDefault};
        failed_ = false;
        const std::string done = (this->*requests[pick(std::size(requests))])();
        if (failed_) return done;
        if (!w_.sink.messages.empty()) return done + ": reported " + w_.sink.messages.front().text;
        const UserText now = userText(w_.app, w_.headerText(), w_.sourceText());
        if (now.header != user_.header) return done + ": changed the user's header text";
        if (now.source[0] != user_.source[0] || now.source[1] != user_.source[1] ||
            !now.source[2].starts_with(user_.source[2]))
            return done + ": changed the user's source text";
        return {};
    }
    const std::string &lastRequest() const { return last_; }

    // The files and a program that activates the application and checks the state it reaches.
    void writeSnapshot(const fs::path &folder) {
        fs::create_directories(folder);
        std::ofstream(folder / (w_.app + ".h")) << w_.headerText();
        std::ofstream(folder / (w_.app + ".c")) << w_.sourceText();
        std::ofstream events(folder / "Events.h");
        events << "#ifndef EVENTS_H\n#define EVENTS_H\nenum {\n";
        for (const std::string &event : kEvents)
            events << "\t" << event << (event == kEvents[0] ? " = 1" : "") << ",\n";
        events << "};\n#endif\n";
        std::ofstream(folder / "main.c")
            << "#include \"sme.h\"\n#include \"" << w_.app << ".h\"\nSME_APP_DEC(" << w_.app << ");\n"
            << "int main(void) {\n\tstatic SME_ENGINE_CONTEXT_T context;\n"
            << "\tif (!SmeInitEngine(&context)) return 2;\n"
            << "\tif (!SmeActivateApp(SME_APP(" << w_.app << "), 0)) return 3;\n"
            << "\treturn SME_APP(" << w_.app << ")->currentState == " << model_.defaultLeaf()
            << " ? 0 : 4;\n}\n";
    }

  private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    std::string fresh(const char *prefix) { return prefix + std::to_string(++counter_); }
    std::string maybeFunction() { return chance(50) ? "NULL" : fresh("F"); }
    std::vector<int> states() const { // every state but the application
        std::vector<int> all = model_.preorder();
        all.erase(all.begin());
        return all;
    }
    std::string result(bool answered, std::string request) {
        last_ = std::move(request);
        if (!answered) failed_ = true;
        return answered ? last_ : last_ + " answered 0";
    }
    std::string name(int i) const { return model_.at(i).name; }

    std::string addState() {
        std::vector<int> parents;
        for (int i : model_.preorder())
            if (model_.depth(i) < kMaxDepth) parents.push_back(i);
        const int parent = parents[pick(parents.size())];
        const std::vector<int> order = model_.preorder(), sub = model_.preorder(parent);
        const unsigned k =
            static_cast<unsigned>(std::find(order.begin(), order.end(), sub.back()) - order.begin()) + 1;
        State state{fresh("S"), parent, {}, {}, maybeFunction(), maybeFunction(), {}};
        const std::string defaultChild = model_.at(parent).defaultChild.empty() ? state.name : "";
        if (!defaultChild.empty()) model_.at(parent).defaultChild = defaultChild;
        const bool ok = w_.addState(state.name, name(parent), k, defaultChild, state.entry, state.exit);
        const std::string text = "add " + state.name + " under " + name(parent) + " at " + std::to_string(k);
        model_.add(std::move(state));
        return result(ok, text);
    }

    std::string deleteSubtree() {
        std::vector<int> candidates;
        for (int root : states()) {
            bool targeted = false;
            for (int i : model_.preorder())
                for (const Handler &h : model_.at(i).handlers)
                    if (!model_.inSubtree(i, root) && model_.find(h.destination) >= 0 &&
                        model_.inSubtree(model_.find(h.destination), root))
                        targeted = true;
            if (!targeted) candidates.push_back(root);
        }
        if (candidates.empty()) return addState();
        const int root = candidates[pick(candidates.size())];
        std::vector<std::string> names, functions;
        for (int i : model_.preorder(root)) {
            names.push_back(name(i));
            for (const std::string &f : {model_.at(i).entry, model_.at(i).exit})
                if (isFunction(f)) functions.push_back(f);
            for (const Handler &h : model_.at(i).handlers)
                if (isFunction(h.action)) functions.push_back(h.action);
        }
        const int parent = model_.at(root).parent;
        bool ok = w_.deleteStates(names, functions, name(parent));
        model_.detach(root);
        if (model_.at(parent).defaultChild == name(root)) {
            model_.at(parent).defaultChild = "-1";
            ok = ok && w_.changeDefault(name(parent), "-1");
        }
        return result(ok, "delete " + name(root) + " and its " + std::to_string(names.size() - 1) +
                              " descendants");
    }

    std::string moveSubtree() {
        const std::vector<int> all = states();
        if (all.empty()) return addState();
        const int moved = all[pick(all.size())];
        std::vector<int> parents;
        for (int i : model_.preorder())
            if (!model_.inSubtree(i, moved) && model_.depth(i) + 1 + model_.height(moved) <= kMaxDepth)
                parents.push_back(i);
        const int newParent = parents[pick(parents.size())];
        const int oldParent = model_.at(moved).parent;
        const unsigned count = static_cast<unsigned>(model_.preorder(moved).size());

        model_.detach(moved);
        const std::vector<int> order = model_.preorder(), sub = model_.preorder(newParent);
        const auto after = std::find(order.begin(), order.end(), sub.back()) + 1;
        const std::optional<std::string> sibling =
            after == order.end() ? std::nullopt : std::optional(name(*after));
        model_.at(moved).parent = newParent;
        model_.at(newParent).children.push_back(moved);

        bool ok = w_.moveState(name(moved), name(newParent), sibling, count);
        if (oldParent != newParent && model_.at(oldParent).defaultChild == name(moved)) {
            model_.at(oldParent).defaultChild = "-1";
            ok = ok && w_.changeDefault(name(oldParent), "-1");
        }
        if (model_.at(newParent).defaultChild.empty() || model_.at(newParent).defaultChild == "-1") {
            model_.at(newParent).defaultChild = name(moved);
            ok = ok && w_.changeDefault(name(newParent), name(moved));
        }
        return result(ok, "move " + name(moved) + " (" + std::to_string(count) + ") under " +
                              name(newParent) + " before " + sibling.value_or("the end"));
    }

    std::string destination() {
        const std::vector<int> order = model_.preorder();
        return chance(30) ? "" : name(order[pick(order.size())]);
    }
    std::vector<std::string> freeEvents(int state) const {
        std::vector<std::string> free;
        for (const std::string &e : kEvents)
            if (std::none_of(model_.at(state).handlers.begin(), model_.at(state).handlers.end(),
                             [&](const Handler &h) { return h.event == e; }))
                free.push_back(e);
        return free;
    }
    // A state with a handler, and that handler's index; nothing when no state has one.
    std::optional<std::pair<int, size_t>> someHandler() {
        std::vector<std::pair<int, size_t>> all;
        for (int i : model_.preorder())
            for (size_t h = 0; h < model_.at(i).handlers.size(); ++h)
                all.emplace_back(i, h);
        if (all.empty()) return std::nullopt;
        return all[pick(all.size())];
    }

    std::string addHandler() {
        const std::vector<int> order = model_.preorder();
        const int state = order[pick(order.size())];
        const std::vector<std::string> free = freeEvents(state);
        if (free.empty()) return changeDefault();
        Handler handler{free[pick(free.size())], chance(40) ? "NULL" : fresh("H"), destination()};
        const bool ok = w_.addHandler(name(state), handler.event, handler.action, handler.destination);
        model_.at(state).handlers.push_back(handler);
        return result(ok, "add handler " + handler.event + " to " + name(state));
    }

    std::string deleteHandler() {
        const auto found = someHandler();
        if (!found) return addHandler();
        auto &handlers = model_.at(found->first).handlers;
        const Handler handler = handlers[found->second];
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(found->second));
        return result(w_.deleteHandler(name(found->first), handler.event, handler.action),
                      "delete handler " + handler.event + " of " + name(found->first));
    }

    std::string editHandler() {
        const auto found = someHandler();
        if (!found) return addHandler();
        Handler &handler = model_.at(found->first).handlers[found->second];
        std::vector<std::string> events = freeEvents(found->first);
        events.push_back(handler.event);
        const std::string oldEvent = handler.event;
        handler.event = events[pick(events.size())];
        handler.action = chance(30) ? "NULL" : chance(50) ? handler.action : fresh("H");
        handler.destination = destination();
        return result(
            w_.editHandler(name(found->first), oldEvent, handler.event, handler.destination, handler.action),
            "edit handler " + oldEvent + " of " + name(found->first));
    }

    std::string changeDefault() {
        std::vector<int> composites;
        for (int i : model_.preorder())
            if (!model_.at(i).children.empty()) composites.push_back(i);
        if (composites.empty()) return addState();
        const int parent = composites[pick(composites.size())];
        const auto &children = model_.at(parent).children;
        const std::string child = chance(20) ? "-1" : name(children[pick(children.size())]);
        model_.at(parent).defaultChild = child;
        return result(w_.changeDefault(name(parent), child), "default of " + name(parent) + " to " + child);
    }

    std::mt19937 random_;
    int counter_ = 0;
    TreeModel model_;
    AppWorkspace w_;
    UserText user_;
    std::string last_;
    bool failed_ = false;
};

int environmentNumber(const char *name, int fallback) {
    const char *value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

std::string readFile(const fs::path &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A makefile that builds and runs every snapshot's program as C and as C++.
void writeMakefile(const fs::path &root, const std::vector<fs::path> &snapshots) {
    const std::string flags = std::string("-Wall -Wextra -Werror -Wno-comment -Wno-unused-parameter ") +
                              VELMORA_ENGINE_INCLUDE_FLAGS + " " + VELMORA_SANITIZER_FLAGS;
    const std::string link = std::string(VELMORA_ENGINE_LIBRARY) + " -Wl,-rpath," +
                             fs::path(VELMORA_ENGINE_LIBRARY).parent_path().string();
    std::ofstream make(root / "Makefile");
    make << "all:";
    for (const fs::path &s : snapshots)
        make << " " << s.filename().string() << "/ok";
    make << "\n";
    for (const fs::path &s : snapshots) {
        const std::string dir = s.filename().string();
        const std::string app = readFile(s / "app");
        make << dir << "/ok:\n"
             << "\tcd " << dir << " && " << VELMORA_C_COMPILER << " -std=c99 -pedantic-errors " << flags
             << " main.c " << app << ".c " << link << " -o run_c > log 2>&1 && ./run_c >> log 2>&1\n"
             << "\tcd " << dir << " && " << VELMORA_CXX_COMPILER << " -x c++ -std=c++20 " << flags
             << " main.c " << app << ".c " << link << " -o run_cpp >> log 2>&1 && ./run_cpp >> log 2>&1\n"
             << "\ttouch $@\n";
    }
}

TEST(GeneratorProperty, RandomRequestsKeepUserTextAndGiveWorkingPrograms) {
    const int sequences = environmentNumber("VELMORA_PROPERTY_SEQUENCES", 5);
    const int steps = environmentNumber("VELMORA_PROPERTY_STEPS", 10);
    const unsigned seed = static_cast<unsigned>(environmentNumber("VELMORA_PROPERTY_SEED", 20261222));
    const fs::path root = fs::temp_directory_path() / ("velmora-property-" + std::to_string(::getpid()));
    fs::remove_all(root);

    std::vector<fs::path> snapshots;
    std::map<std::string, std::string> requestOf;
    for (int s = 0; s < sequences; ++s) {
        RandomSession session(seed + static_cast<unsigned>(s), s);
        for (int step = 0; step < steps; ++step) {
            const std::string problem = session.step();
            ASSERT_EQ(problem, "") << "seed " << seed + s << ", step " << step << ": "
                                   << session.lastRequest();
            const fs::path folder = root / ("s" + std::to_string(s) + "_" + std::to_string(step));
            session.writeSnapshot(folder);
            std::ofstream(folder / "app") << "P" << s;
            snapshots.push_back(folder);
            requestOf[folder.filename().string()] = "seed " + std::to_string(seed + s) + ", step " +
                                                    std::to_string(step) + ": " + session.lastRequest();
        }
    }

    writeMakefile(root, snapshots);
    const std::string command =
        "make -k -s -j4 -C " + root.string() + " > " + (root / "make.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    for (const fs::path &s : snapshots)
        EXPECT_TRUE(fs::exists(s / "ok")) << requestOf[s.filename().string()] << "\n" << readFile(s / "log");
    EXPECT_EQ(status, 0) << readFile(root / "make.log");
    if (!HasFailure() && !std::getenv("VELMORA_PROPERTY_KEEP")) fs::remove_all(root);
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
