// The commands of `velmora` with their help texts, in one place.
#include <algorithm>

#include "command.h"

namespace velmora::cli {
namespace {

using K = OptionRule::Kind;

// Builds the list on the first call and keeps it for the rest of the run. Each row fills Command
// by position: name, usage, summary, details, options, least and greatest number of positionals,
// the switch that ends option reading, and the run function. A field added to the middle of
// Command must therefore be added to the rows at the same place. An option written with its name
// alone, such as {"entry"}, gets Kind::Value from OptionRule's default: it takes a value, may be
// left out, and is refused when given twice.
const std::vector<Command> &Table() {
    static const std::vector<Command> commands = {
        {"new-solution",
         "new-solution FILE.vmsln --project NAME...",
         "make an empty solution with empty projects",
         "Writes the solution file and, for each --project, an empty project file NAME.vmproj in the\n"
         "solution file's folder. Refuses a solution or project file that exists already.",
         {{"project", K::Repeated}},
         1,
         1,
         false,
         &RunNewSolution},
        {"tree",
         "tree [--json]",
         "print the solution's state machine tree",
         "Prints the tree the control shows: one item a line, two blanks per level, the label and\n"
         "its kind and marks in brackets. --json prints it as JSON: every item with \"label\",\n"
         "\"kind\", \"marks\" and \"children\".",
         {{"json", K::Flag}},
         0,
         0,
         false,
         &RunTree},
        {"new-app",
         "new-app --project P NAME [--entry F] [--exit F]",
         "add an application (a header and a source file) to a project",
         "Runs \"New Application\" on the project: NAME.h and NAME.c (or .cpp, see settings) in the\n"
         "project's folder with NAME as the root state. Without --entry or --exit the application\n"
         "has no entry or exit function.",
         {{"project", K::Required}, {"entry"}, {"exit"}},
         1,
         1,
         false,
         &RunNewApp},
        {"new-state",
         "new-state --app A --parent S NAME [--entry F] [--exit F]",
         "add a state below a state or the application",
         "Runs \"New State\" on S (S may be the application A itself). Without --entry or --exit the\n"
         "state has no entry or exit function.",
         {{"app", K::Required}, {"parent", K::Required}, {"entry"}, {"exit"}},
         1,
         1,
         false,
         &RunNewState},
        {"add-handler",
         "add-handler --app A --state S --event EV [--to T] [--action F]",
         "add an event handler to a state",
         "Runs \"Add Event Handler\" on S: on EV the action F runs (none without --action) and the\n"
         "machine goes to T. Without --to the handler is an internal transition.",
         {{"app", K::Required}, {"state", K::Required}, {"event", K::Required}, {"to"}, {"action"}},
         0,
         0,
         false,
         &RunAddHandler},
        {"edit-handler",
         "edit-handler --app A --state S --event EV [--new-event E] [--to T | --internal]\n"
         "             [--action F | --no-action]",
         "change an event handler",
         "Runs \"Edit Event Handler\" on the handler of EV in S. What is not given stays as it is.",
         {{"app", K::Required},
          {"state", K::Required},
          {"event", K::Required},
          {"new-event"},
          {"to"},
          {"internal", K::Flag},
          {"action"},
          {"no-action", K::Flag}},
         0,
         0,
         false,
         &RunEditHandler},
        {"delete-handler",
         "delete-handler --app A --state S --event EV [--yes]",
         "delete an event handler",
         "Runs \"Delete Event Handler\" on the handler of EV in S.",
         {{"app", K::Required}, {"state", K::Required}, {"event", K::Required}, {"yes", K::Flag}},
         0,
         0,
         false,
         &RunDeleteHandler},
        {"delete-state",
         "delete-state --app A STATE [--yes]",
         "delete a state with its substates",
         "Runs \"Delete State\": the state, its substates and their functions go. The question\n"
         "before it is answered by --yes, asked on a terminal, and refused otherwise.",
         {{"app", K::Required}, {"yes", K::Flag}},
         1,
         1,
         false,
         &RunDeleteState},
        {"move-state",
         "move-state --app A STATE --to PARENT",
         "move a state with its substates",
         "Drops STATE on PARENT (a state of the same application, or the application), as a drag in\n"
         "the tree does: the state and its subtree become children of PARENT.",
         {{"app", K::Required}, {"to", K::Required}, {"yes", K::Flag}},
         1,
         1,
         false,
         &RunMoveState},
        {"set-default",
         "set-default --app A STATE",
         "make a state its parent's default child",
         "Runs \"Set As Default\" on STATE.",
         {{"app", K::Required}},
         1,
         1,
         false,
         &RunSetDefault},
        {"remove-app",
         "remove-app --app A [--yes]",
         "remove an application from its project",
         "Runs \"Remove Application\": the application's files leave the project (they stay on disk).",
         {{"app", K::Required}, {"yes", K::Flag}},
         0,
         0,
         false,
         &RunRemoveApp},
        {"goto",
         "goto --app A --state S (--entry | --exit | --event EV)",
         "print where a function is defined",
         "Runs \"Go To Implementation\" on the state's entry or exit function or the action of its\n"
         "handler of EV, and prints the file and line the editor opens: FILE:LINE.",
         {{"app", K::Required}, {"state", K::Required}, {"entry", K::Flag}, {"exit", K::Flag}, {"event"}},
         0,
         0,
         false,
         &RunGoto},
        {"events-file",
         "events-file --project P NAME [--yes]",
         "create the event identifier list file of a project",
         "Runs \"Create Event ID List File\": NAME (a header) in project P becomes the file the\n"
         "event identifiers are kept in.",
         {{"project", K::Required}, {"yes", K::Flag}},
         1,
         1,
         false,
         &RunEventsFile},
        {"chart",
         "chart --app A (--txt FILE | --bmp FILE [--size WxH] | --svg FILE | --png FILE [--size WxH]\n"
         "      | --mermaid FILE | --plantuml FILE) [--state S]",
         "export an application's state chart",
         "Writes the chart of A (or of its state S): --txt the indented text diagram, --bmp a\n"
         "monochrome bitmap, --png a colour image, --svg a colour drawing, --mermaid and --plantuml a\n"
         "state diagram text that documentation sites render (nesting, defaults, transitions\n"
         "labelled by event). FILE \"-\" writes to standard output (text forms).",
         {{"app", K::Required},
          {"state"},
          {"txt"},
          {"bmp"},
          {"svg"},
          {"png"},
          {"mermaid"},
          {"plantuml"},
          {"size"}},
         0,
         0,
         false,
         &RunChart},
        {"lines",
         "lines [--project P] [--json | --csv]",
         "count the code lines of the solution",
         "Runs the code line calculator on every file of the solution (or of project P) and prints\n"
         "its report: per file the code, comment, mixed and blank lines, then the totals.",
         {{"project"}, {"json", K::Flag}, {"csv", K::Flag}},
         0,
         0,
         false,
         &RunLines},
        {"track",
         "track [--run PROGRAM [ARGS...] | --device HOST:PORT] [--count N]",
         "print every state change of a running program",
         "--run starts PROGRAM (built on the engine's debug library) on this machine with a device\n"
         "server of its own and prints each state change the tree control marks, until the program\n"
         "ends; without --run and --device the program the start-up project names is run.\n"
         "--device connects to velmora-rapid on a device (the address is kept in rapi.conf) and\n"
         "follows its programs until interrupted, or until N changes were printed.",
         {{"run"}, {"device"}, {"count"}},
         0,
         1000,
         true,
         &RunTrack},
        {"settings",
         "settings [--max-level N] [--file-type c|cpp]",
         "show or change the settings",
         "Without options prints the settings; with them fills in the settings dialog and presses OK:\n"
         "the state chart's maximum level (2 to 8) and the file type new applications get.",
         {{"max-level"}, {"file-type"}},
         0,
         0,
         false,
         &RunSettings},
    };
    // The rows state only what Arguments can check by itself. The six export forms of chart are
    // plain optional values here, so RunChart has to refuse two at once, and a Repeated option
    // such as --project of new-solution passes Arguments even when absent. Only track ends option
    // reading at the first positional: "--run prog a --b" gives run the value "prog" and leaves
    // "a" and "--b" as positionals, while a --count placed after "a" would become a positional
    // too.
    return commands;
}

} // namespace

// The span is a view of the static list, not a copy. The list is const and is not changed after it
// is built, so the span, the rows and their option lists stay valid until the program's static
// objects are destroyed. That lets a caller hand a row's options to Arguments, which takes them as
// a span. The order of the rows is visible to users through the help, so a new row belongs where
// it should be listed.
std::span<const Command> Commands() {
    return Table();
}

// Looks a command up by its exact name: "new" does not find "new-app", and "Tree" does not find
// "tree", as there is no matching by prefix and case counts. An unknown or empty name gives null,
// so the caller must test the pointer before it reads the row or calls run. The pointer refers to
// the same row that Commands lists; it is not owned by the caller and must not be deleted.
const Command *FindCommand(std::string_view name) {
    // The reference matters: plain auto would copy the vector, and the pointer returned below
    // would then refer to a row destroyed at the end of this function.
    const auto &all = Table();
    // The search goes through the rows in order and compares the text, not the address, of the
    // names. If two rows had the same name, the first would be found and the second could not be
    // reached by name, so names must stay unique.
    const auto found = std::find_if(all.begin(), all.end(), [&](const Command &c) { return c.name == name; });
    // The end iterator refers to no row and must not be dereferenced, so it is turned into null
    // first; otherwise &* makes a plain pointer from the iterator.
    return found == all.end() ? nullptr : &*found;
}

} // namespace velmora::cli
