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

// WriteSnapshot numbers these from 1, so EV_F is 6. A state handles each event at most once, which
// limits it to six handlers.
const std::vector<std::string> kEvents = {"EV_A", "EV_B", "EV_C", "EV_D", "EV_E", "EV_F"};
constexpr int kMaxDepth = 15; // states below the application, as the engine allows

struct Handler {
    std::string event, action, destination;
};

struct State {
    std::string name;
    // Index into TreeModel's states_, as the children are; it is -1 for the application alone,
    // which is how Depth and InSubtree know where to stop.
    int parent = -1;
    std::vector<int> children;
    // Has a third form, "-1", for a default that was taken away. AddState fills in only an empty
    // one, MoveSubtree replaces both, and DefaultLeaf stops at both.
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
    const State &At(int i) const { return states_[i]; }
    State &At(int i) { return states_[i]; }
    const std::string &App() const { return states_[0].name; }

    // Lists a state before its children, so a subtree is one unbroken run that ends with its last
    // descendant. With S1 and S3 under P0 and S2 under S1 the order is P0, S1, S2, S3. AddState
    // and MoveSubtree work out their positions from this.
    std::vector<int> Preorder(int from = 0) const {
        std::vector<int> order{from};
        for (int child : states_[from].children) {
            const std::vector<int> sub = Preorder(child);
            order.insert(order.end(), sub.begin(), sub.end());
        }
        return order;
    }
    int Depth(int i) const { return states_[i].parent < 0 ? 0 : Depth(states_[i].parent) + 1; }
    int Height(int i) const {
        int h = 0;
        for (int child : states_[i].children)
            h = std::max(h, Height(child) + 1);
        return h;
    }
    bool InSubtree(int i, int root) const {
        for (; i >= 0; i = states_[i].parent)
            if (i == root) return true;
        return false;
    }
    // The parent index must be set beforehand. The push_back may reallocate, so a reference
    // obtained from At must not be used after this call.
    int Add(State state) {
        states_.push_back(std::move(state));
        const int i = static_cast<int>(states_.size()) - 1;
        states_[states_[i].parent].children.push_back(i);
        return i;
    }
    // Only unlinks the state from its parent, so the application cannot be passed. The entry stays
    // in states_, which keeps the other indexes valid and lets callers still read the detached
    // state's name.
    void Detach(int i) {
        auto &siblings = states_[states_[i].parent].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), i));
    }
    // The state that activation ends in, by the default children.
    std::string DefaultLeaf() const {
        // P0 defaulting to S1, S1 to S2 and S2 to nothing ends in S2. Each default must name a
        // state still in the tree, so DeleteSubtree and MoveSubtree reset the parent's default
        // when that child leaves.
        int i = 0;
        while (!states_[i].defaultChild.empty() && states_[i].defaultChild != "-1")
            i = Find(states_[i].defaultChild);
        return states_[i].name;
    }
    // Searches the states still linked under the application, so a deleted state or an empty
    // destination gives -1.
    int Find(const std::string &name) const {
        for (int i : Preorder())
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

size_t LineEnd(const std::string &text, const std::string &marker) {
    return text.find('\n', text.find(marker)) + 1;
}
// On the text's first line rfind finds no newline and returns npos, and adding 1 wraps that to 0,
// the start of the text.
size_t LineStart(const std::string &text, const std::string &marker) {
    return text.rfind('\n', text.find(marker)) + 1;
}

// Cuts on whole lines. The marker lines themselves go into the pieces, so they too have to stay as
// they were; only what stands between the markers is left out.
UserText UserTextOf(const std::string &app, const std::string &header, const std::string &source) {
    UserText user;
    user.header = {header.substr(0, LineEnd(header, marker::DeclareOpen(app))),
                   header.substr(LineStart(header, std::string(marker::kDeclareClose)),
                                 LineEnd(header, marker::HandlerOpen(app)) -
                                     LineStart(header, std::string(marker::kDeclareClose))),
                   header.substr(LineStart(header, std::string(marker::kHandlerClose)))};
    // The state definitions end at the first separator line. From there to the line that opens the
    // tree counts as the user's, and the last piece runs to the end of the file.
    const size_t separator = LineStart(source, std::string(marker::kSeparator));
    user.source = {source.substr(0, LineEnd(source, marker::StateDefOpen(app, app))),
                   source.substr(separator, LineEnd(source, marker::TreeOpen(app)) - separator),
                   source.substr(LineStart(source, std::string(marker::kTreeClose)))};
    return user;
}

// The user's own lines, written into the created files before any request.
void AddUserText(AppWorkspace &w) {
    auto insertAfterLine = [](std::string text, const std::string &marker, const std::string &lines) {
        return text.insert(LineEnd(text, marker), lines);
    };
    std::string header = w.HeaderText();
    header = insertAfterLine(header, "#include \"sme.h\"", "/* user: notes on " + w.app + " */\n");
    header = insertAfterLine(header, "SME_END_STATE_DECLARE", "\n/* user: between the regions */\n");
    header.insert(header.rfind("#ifdef __cplusplus"), "int userHeaderFunction(void);\n\n");
    std::string source = w.SourceText();
    // The generated source needs Events.h for the names of the events its handlers use;
    // WriteSnapshot puts that file beside it.
    source =
        insertAfterLine(source, "#include \"" + w.app + ".h\"", "#include \"Events.h\"\n/* user: code */\n");
    source = insertAfterLine(source, "SME_END_STATE_TREE_DEF", "\n/* user: after the tree */\n");
    source += "int userSourceFunction(void) { return 7; }\n";
    w.SetHeader(header);
    w.SetSource(source);
}

// One random application and the random requests made on it.
class RandomSession {
  public:
    RandomSession(unsigned seed, int index)
        : random_(seed), model_("P" + std::to_string(index), MaybeFunction(), MaybeFunction()),
          w_(model_.App(), model_.At(0).entry, model_.At(0).exit) {
        AddUserText(w_);
        // Taken after AddUserText, so that the added lines are part of what each step compares.
        user_ = UserTextOf(w_.app, w_.HeaderText(), w_.SourceText());
    }

    // Makes one random request (and the default changes the control sends with it); answers a
    // description of what went wrong (a request answered 0, reported something or touched the
    // user's text), or nothing.
    std::string Step() {
        using Request = std::string (RandomSession::*)();
        // One entry is drawn with equal chance, so the repeats are weights: adding a state gets 3
        // in 10 and adding a handler 2 in 10. A request that is impossible at the moment hands
        // over to another, in the end to AddState, so each step sends something.
        const Request requests[] = {&RandomSession::AddState,    &RandomSession::AddState,
                                    &RandomSession::AddState,    &RandomSession::DeleteSubtree,
                                    &RandomSession::MoveSubtree, &RandomSession::AddHandler,
                                    &RandomSession::AddHandler,  &RandomSession::DeleteHandler,
                                    &RandomSession::EditHandler, &RandomSession::ChangeDefault};
        failed_ = false;
        const std::string done = (this->*requests[Pick(std::size(requests))])();
        if (failed_) return done;
        if (!w_.sink.messages.empty()) return done + ": reported " + w_.sink.messages.front().text;
        const UserText now = UserTextOf(w_.app, w_.HeaderText(), w_.SourceText());
        if (now.header != user_.header) return done + ": changed the user's header text";
        // The last piece is compared as a prefix because bodies may have been appended; the other
        // two must be equal.
        if (now.source[0] != user_.source[0] || now.source[1] != user_.source[1] ||
            !now.source[2].starts_with(user_.source[2]))
            return done + ": changed the user's source text";
        return {};
    }
    // Set by Result even for a request that went well, so the test can name it when the program
    // built afterwards fails.
    const std::string &LastRequest() const { return last_; }

    // The files and a program that activates the application and checks the state it reaches.
    void WriteSnapshot(const fs::path &folder) {
        fs::create_directories(folder);
        std::ofstream(folder / (w_.app + ".h")) << w_.HeaderText();
        std::ofstream(folder / (w_.app + ".c")) << w_.SourceText();
        std::ofstream events(folder / "Events.h");
        events << "#ifndef EVENTS_H\n#define EVENTS_H\nenum {\n";
        for (const std::string &event : kEvents)
            events << "\t" << event << (event == kEvents[0] ? " = 1" : "") << ",\n";
        events << "};\n#endif\n";
        // The exit code tells the failing stage: 2 for the engine's start, 3 for the activation, 4
        // for a wrong state. Only 0 lets the makefile's recipe go on.
        std::ofstream(folder / "main.c")
            << "#include \"sme.h\"\n#include \"" << w_.app << ".h\"\nSME_APP_DEC(" << w_.app << ");\n"
            << "int main(void) {\n\tstatic SME_ENGINE_CONTEXT_T context;\n"
            << "\tif (!SmeInitEngine(&context)) return 2;\n"
            << "\tif (!SmeActivateApp(SME_APP(" << w_.app << "), 0)) return 3;\n"
            << "\treturn SME_APP(" << w_.app << ")->currentState == " << model_.DefaultLeaf()
            << " ? 0 : 4;\n}\n";
    }

  private:
    // n must be at least 1, since 0 - 1 wraps round to the largest size_t. Callers handle an empty
    // list first or draw from one that cannot be empty.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }
    // One counter serves states and functions and never goes back, so no name returns after a
    // deletion and no function is shared by two states.
    std::string Fresh(const char *prefix) { return prefix + std::to_string(++counter_); }
    std::string MaybeFunction() { return Chance(50) ? "NULL" : Fresh("F"); }
    std::vector<int> States() const { // every state but the application
        std::vector<int> all = model_.Preorder();
        all.erase(all.begin());
        return all;
    }
    std::string Result(bool answered, std::string request) {
        last_ = std::move(request);
        if (!answered) failed_ = true;
        return answered ? last_ : last_ + " answered 0";
    }
    std::string Name(int i) const { return model_.At(i).name; }

    std::string AddState() {
        std::vector<int> parents;
        for (int i : model_.Preorder())
            if (model_.Depth(i) < kMaxDepth) parents.push_back(i);
        const int parent = parents[Pick(parents.size())];
        const std::vector<int> order = model_.Preorder(), sub = model_.Preorder(parent);
        // The new state goes right after the parent's last descendant, counting the application as
        // 0. In the order P0, S1, S2, S3 with S2 under S1, a state added to S1 follows S2 at index
        // 2, so k is 3. Add appends to the parent's children, which gives the same place in the
        // model.
        const unsigned k =
            static_cast<unsigned>(std::find(order.begin(), order.end(), sub.back()) - order.begin()) + 1;
        State state{Fresh("S"), parent, {}, {}, MaybeFunction(), MaybeFunction(), {}};
        // Only a parent that never had a default gets one; "-1" counts as a choice and is kept,
        // and the request then carries an empty name.
        const std::string defaultChild = model_.At(parent).defaultChild.empty() ? state.name : "";
        if (!defaultChild.empty()) model_.At(parent).defaultChild = defaultChild;
        const bool ok = w_.AddState(state.name, Name(parent), k, defaultChild, state.entry, state.exit);
        const std::string text = "add " + state.name + " under " + Name(parent) + " at " + std::to_string(k);
        // Comes last because it moves the state away, while the request and its text still read
        // the name.
        model_.Add(std::move(state));
        return Result(ok, text);
    }

    std::string DeleteSubtree() {
        std::vector<int> candidates;
        // A subtree can go only if no handler outside it leads into it, as that handler would be
        // left naming a deleted state. Handlers inside may point anywhere, because they are
        // deleted too.
        for (int root : States()) {
            bool targeted = false;
            for (int i : model_.Preorder())
                for (const Handler &h : model_.At(i).handlers)
                    if (!model_.InSubtree(i, root) && model_.Find(h.destination) >= 0 &&
                        model_.InSubtree(model_.Find(h.destination), root))
                        targeted = true;
            if (!targeted) candidates.push_back(root);
        }
        if (candidates.empty()) return AddState();
        const int root = candidates[Pick(candidates.size())];
        std::vector<std::string> names, functions;
        for (int i : model_.Preorder(root)) {
            names.push_back(Name(i));
            for (const std::string &f : {model_.At(i).entry, model_.At(i).exit})
                if (IsFunction(f)) functions.push_back(f);
            for (const Handler &h : model_.At(i).handlers)
                if (IsFunction(h.action)) functions.push_back(h.action);
        }
        const int parent = model_.At(root).parent;
        bool ok = w_.DeleteStates(names, functions, Name(parent));
        model_.Detach(root);
        // The deletion request does not carry the default, so a second one clears it if it named
        // the deleted state. Name(root) still works, as the detached entry keeps its index.
        if (model_.At(parent).defaultChild == Name(root)) {
            model_.At(parent).defaultChild = "-1";
            ok = ok && w_.ChangeDefault(Name(parent), "-1");
        }
        return Result(ok, "delete " + Name(root) + " and its " + std::to_string(names.size() - 1) +
                              " descendants");
    }

    std::string MoveSubtree() {
        const std::vector<int> all = States();
        if (all.empty()) return AddState();
        const int moved = all[Pick(all.size())];
        std::vector<int> parents;
        // A new parent must lie outside the moved subtree, or the tree would get a cycle, and must
        // keep the deepest state within the limit: with height 2, depth 12 gives 12 + 1 + 2 = 15
        // and is taken, 13 is not. The present parent passes both tests, so the list is not empty.
        for (int i : model_.Preorder())
            if (!model_.InSubtree(i, moved) && model_.Depth(i) + 1 + model_.Height(moved) <= kMaxDepth)
                parents.push_back(i);
        const int newParent = parents[Pick(parents.size())];
        const int oldParent = model_.At(moved).parent;
        const unsigned count = static_cast<unsigned>(model_.Preorder(moved).size());

        // Detached before the orders are taken, so the state that is to follow the moved ones
        // cannot be one of them.
        model_.Detach(moved);
        const std::vector<int> order = model_.Preorder(), sub = model_.Preorder(newParent);
        // The moved states go behind the new parent's last remaining descendant. The state now
        // standing there, which need not be a child of the new parent, is the one they are placed
        // before; at the end of the order there is none.
        const auto after = std::find(order.begin(), order.end(), sub.back()) + 1;
        const std::optional<std::string> sibling =
            after == order.end() ? std::nullopt : std::optional(Name(*after));
        model_.At(moved).parent = newParent;
        model_.At(newParent).children.push_back(moved);

        bool ok = w_.MoveState(Name(moved), Name(newParent), sibling, count);
        if (oldParent != newParent && model_.At(oldParent).defaultChild == Name(moved)) {
            model_.At(oldParent).defaultChild = "-1";
            ok = ok && w_.ChangeDefault(Name(oldParent), "-1");
        }
        // Unlike AddState, a move also replaces "-1", so a parent without a default takes the
        // moved state.
        if (model_.At(newParent).defaultChild.empty() || model_.At(newParent).defaultChild == "-1") {
            model_.At(newParent).defaultChild = Name(moved);
            ok = ok && w_.ChangeDefault(Name(newParent), Name(moved));
        }
        return Result(ok, "move " + Name(moved) + " (" + std::to_string(count) + ") under " +
                              Name(newParent) + " before " + sibling.value_or("the end"));
    }

    std::string Destination() {
        const std::vector<int> order = model_.Preorder();
        return Chance(30) ? "" : Name(order[Pick(order.size())]);
    }
    // Keeps a state from getting two handlers for the same event; the answer is empty once all six
    // are in use.
    std::vector<std::string> FreeEvents(int state) const {
        std::vector<std::string> free;
        for (const std::string &e : kEvents)
            if (std::none_of(model_.At(state).handlers.begin(), model_.At(state).handlers.end(),
                             [&](const Handler &h) { return h.event == e; }))
                free.push_back(e);
        return free;
    }
    // A state with a handler, and that handler's index; nothing when no state has one.
    std::optional<std::pair<int, size_t>> SomeHandler() {
        std::vector<std::pair<int, size_t>> all;
        for (int i : model_.Preorder())
            for (size_t h = 0; h < model_.At(i).handlers.size(); ++h)
                all.emplace_back(i, h);
        if (all.empty()) return std::nullopt;
        return all[Pick(all.size())];
    }

    std::string AddHandler() {
        const std::vector<int> order = model_.Preorder();
        const int state = order[Pick(order.size())];
        const std::vector<std::string> free = FreeEvents(state);
        if (free.empty()) return ChangeDefault();
        Handler handler{free[Pick(free.size())], Chance(40) ? "NULL" : Fresh("H"), Destination()};
        const bool ok = w_.AddHandler(Name(state), handler.event, handler.action, handler.destination);
        model_.At(state).handlers.push_back(handler);
        return Result(ok, "add handler " + handler.event + " to " + Name(state));
    }

    std::string DeleteHandler() {
        const auto found = SomeHandler();
        if (!found) return AddHandler();
        auto &handlers = model_.At(found->first).handlers;
        // A copy, because the erase that follows destroys the element whose event and action the
        // request names.
        const Handler handler = handlers[found->second];
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(found->second));
        return Result(w_.DeleteHandler(Name(found->first), handler.event, handler.action),
                      "delete handler " + handler.event + " of " + Name(found->first));
    }

    std::string EditHandler() {
        const auto found = SomeHandler();
        if (!found) return AddHandler();
        Handler &handler = model_.At(found->first).handlers[found->second];
        std::vector<std::string> events = FreeEvents(found->first);
        // The handler's own event is not free, so it is added back; an edit may then keep it, and
        // the list cannot be empty.
        events.push_back(handler.event);
        const std::string oldEvent = handler.event;
        handler.event = events[Pick(events.size())];
        // Gives "NULL" in 30 of 100 cases and splits the other 70 evenly between the present
        // action and a new function.
        handler.action = Chance(30) ? "NULL" : Chance(50) ? handler.action : Fresh("H");
        handler.destination = Destination();
        return Result(
            w_.EditHandler(Name(found->first), oldEvent, handler.event, handler.destination, handler.action),
            "edit handler " + oldEvent + " of " + Name(found->first));
    }

    std::string ChangeDefault() {
        std::vector<int> composites;
        for (int i : model_.Preorder())
            if (!model_.At(i).children.empty()) composites.push_back(i);
        if (composites.empty()) return AddState();
        const int parent = composites[Pick(composites.size())];
        const auto &children = model_.At(parent).children;
        const std::string child = Chance(20) ? "-1" : Name(children[Pick(children.size())]);
        model_.At(parent).defaultChild = child;
        return Result(w_.ChangeDefault(Name(parent), child), "default of " + Name(parent) + " to " + child);
    }

    // Has to stay ahead of model_, as counter_ does: members are initialized in the order of
    // declaration, and MaybeFunction uses both while model_ is being built. w_ in turn reads
    // model_.
    std::mt19937 random_;
    int counter_ = 0;
    TreeModel model_;
    AppWorkspace w_;
    UserText user_;
    std::string last_;
    bool failed_ = false;
};

int EnvironmentNumber(const char *name, int fallback) {
    const char *value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// A missing file gives an empty string, so a failure message can ask for a log that was never
// written.
std::string ReadFile(const fs::path &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A makefile that builds and runs every snapshot's program as C and as C++.
void WriteMakefile(const fs::path &root, const std::vector<fs::path> &snapshots) {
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
        const std::string app = ReadFile(s / "app");
        // Make stops a recipe at the first line that fails, so ok is touched only after both
        // programs were built and ended with 0. Each line runs in its own shell and so repeats the
        // cd, and the C line starts the log that the next one extends.
        make << dir << "/ok:\n"
             << "\tcd " << dir << " && " << VELMORA_C_COMPILER << " -std=c99 -pedantic-errors " << flags
             << " main.c " << app << ".c " << link << " -o run_c > log 2>&1 && ./run_c >> log 2>&1\n"
             << "\tcd " << dir << " && " << VELMORA_CXX_COMPILER << " -x c++ -std=c++20 " << flags
             << " main.c " << app << ".c " << link << " -o run_cpp >> log 2>&1 && ./run_cpp >> log 2>&1\n"
             << "\ttouch $@\n";
    }
}

TEST(GeneratorProperty, RandomRequestsKeepUserTextAndGiveWorkingPrograms) {
    const int sequences = EnvironmentNumber("VELMORA_PROPERTY_SEQUENCES", 5);
    const int steps = EnvironmentNumber("VELMORA_PROPERTY_STEPS", 10);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("VELMORA_PROPERTY_SEED", 20261222));
    const fs::path root = fs::temp_directory_path() / ("velmora-property-" + std::to_string(::getpid()));
    fs::remove_all(root);

    std::vector<fs::path> snapshots;
    std::map<std::string, std::string> requestOf;
    for (int s = 0; s < sequences; ++s) {
        // Each sequence has its own seed, so a failing one can be repeated alone by passing the
        // seed from its message and asking for one sequence; the application is then named P0.
        RandomSession session(seed + static_cast<unsigned>(s), s);
        for (int step = 0; step < steps; ++step) {
            const std::string problem = session.Step();
            ASSERT_EQ(problem, "") << "seed " << seed + s << ", step " << step << ": "
                                   << session.LastRequest();
            const fs::path folder = root / ("s" + std::to_string(s) + "_" + std::to_string(step));
            session.WriteSnapshot(folder);
            std::ofstream(folder / "app") << "P" << s;
            snapshots.push_back(folder);
            requestOf[folder.filename().string()] = "seed " + std::to_string(seed + s) + ", step " +
                                                    std::to_string(step) + ": " + session.LastRequest();
        }
    }

    WriteMakefile(root, snapshots);
    // -k goes on with the other snapshots after one fails, so each gets its own verdict below; -j4
    // builds up to four at once.
    const std::string command =
        "make -k -s -j4 -C " + root.string() + " > " + (root / "make.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    for (const fs::path &s : snapshots)
        EXPECT_TRUE(fs::exists(s / "ok")) << requestOf[s.filename().string()] << "\n" << ReadFile(s / "log");
    EXPECT_EQ(status, 0) << ReadFile(root / "make.log");
    // The folder stays for inspection after a failure or when the variable is set, whatever its
    // value.
    if (!HasFailure() && !std::getenv("VELMORA_PROPERTY_KEEP")) fs::remove_all(root);
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
