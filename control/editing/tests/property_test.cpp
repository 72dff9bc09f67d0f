// Random sequences of tree operations through the control's commands, with scripted answers
// to every prompt: valid and invalid names, clashes, cancels, moves and deletes of defaults.
// After each step the tree the operations left equals the tree a fresh load of the saved files
// gives, and the files build and run on the engine as C and as C++.
//
// VELMORA_EDITING_STEPS (default 12), VELMORA_EDITING_SEED and VELMORA_EDITING_BUILD_EVERY
// (default 1: every step is built) set the run; VELMORA_EDITING_TRACE lists the steps.
#include <cstdlib>
#include <iostream>
#include <random>

#include "editing_fixture.h"
#include "ramulo/model/node_labels.h"
#include "vbase/case_compare.h"

namespace velmora::ramulo::editing::testing {
namespace {

using velmora::ui::Answer;

// An unset variable gives the fallback, but a set one that is not a number gives 0, as atoi does.
int EnvironmentNumber(const char *name, int fallback) {
    const char *value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// These are the identifiers that MakeBaseSolution writes into EventId.h, so the two lists must be
// kept alike.
const std::vector<std::string> kEvents = {"EvSwitch", "EvTimer", "EvPower", "EvReset"};

// Each action works out beforehand which prompts its command will show and scripts exactly those,
// since the test fails on leftovers. The predictions repeat the commands' own rules, so a changed
// rule has to be changed here as well.
class RandomSession {
  public:
    RandomSession(EditingFixture &f, unsigned seed) : f_(f), random_(seed) {}

    // One random command with its prompts answered; what it did, for the failure message.
    std::string Step() {
        // Two of the eight draws add a state, so the chart tends to grow. The other actions get
        // one each and fall back to an adding action when they have nothing to work on, which
        // keeps every step a real command.
        switch (Pick(8)) {
        case 0:
        case 1:
            return AddState();
        case 2:
            return AddHandler();
        case 3:
            return EditHandler();
        case 4:
            return DeleteHandler();
        case 5:
            return DeleteState();
        case 6:
            return SetDefault();
        default:
            return Move();
        }
    }

  private:
    // `n` must be at least 1, because 0 would wrap around to the largest range. Callers check for
    // an empty list first.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    // Chance(30) is true for the draws 0 to 29 out of 0 to 99.
    bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

    Node App() { return f_.Find("Lamp"); }
    // Collects the matching nodes of "Lamp" depth first. A repeatable order matters, since the
    // seed picks nodes by their position in this list.
    std::vector<Node> Nodes(std::uint32_t kinds) {
        std::vector<Node> found;
        std::vector<Node> stack{App()};
        while (!stack.empty()) {
            Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (f_.tree.Is(at, kinds)) found.push_back(at);
            // The sibling is pushed before the child, so the child's branch is finished first. For
            // "Lamp" itself no sibling is pushed, which keeps other applications out. The empty
            // entries are dropped when popped.
            stack.push_back(f_.tree.NextSibling(at) != kNoNode && at != App() ? f_.tree.NextSibling(at)
                                                                              : kNoNode);
            stack.push_back(f_.tree.FirstChild(at));
        }
        return found;
    }
    // Gives kNoNode when nothing matches, and then makes no random draw.
    Node Any(std::uint32_t kinds) {
        std::vector<Node> nodes = Nodes(kinds);
        return nodes.empty() ? kNoNode : nodes[Pick(nodes.size())];
    }
    std::string Name(Node node) {
        return f_.tree.Is(node, NF_STATE) ? f_.tree.StateName(node) : f_.tree.Label(node);
    }
    // Counts direct child states and leaves out handlers and deeper states.
    int ChildStates(Node node) {
        int count = 0;
        for (Node child = f_.tree.FirstChild(node); child != kNoNode; child = f_.tree.NextSibling(child))
            count += f_.tree.Is(child, NF_STATE) ? 1 : 0;
        return count;
    }

    std::string AddState() {
        // This always finds a parent, because no action in this class removes the application.
        const Node parent = Any(NF_STATE | NF_APPLICATION);
        const std::string where = " under " + Name(parent);
        // From depth 15 on, the command shows an error box in place of its dialog, so one answer
        // is all that is scripted.
        if (f_.tree.Depth(parent) >= 15) {
            f_.ui.Script().GetAnswer(Answer::Ok);
            NewStateCommand(f_.context, parent);
            return "new state too deep" + where;
        }
        if (Chance(10)) {
            f_.ui.Script().Dialog().SetText(417, "Never").Cancel();
            NewStateCommand(f_.context, parent);
            return "new state cancelled" + where;
        }
        if (Chance(20)) {
            // Bad characters, a blank, the application's name, a state's name in other case.
            std::vector<std::string> invalid = {"9Lives", "two words", "LAMP", "Ta-b"};
            // A name such as "S3" is tried again as "s3", which must clash although the case
            // differs. Without any state the four fixed names remain.
            if (Node taken = Any(NF_STATE); taken != kNoNode)
                invalid.push_back(vbase::ToLowerAscii(Name(taken)));
            const std::string name = invalid[Pick(invalid.size())];
            f_.ui.Script().Dialog().SetText(417, name).TryOk().Cancel().GetAnswer(Answer::Ok);
            NewStateCommand(f_.context, parent);
            return "new state " + name + " refused" + where;
        }
        // The counter gives S1, S2 and so on, which clash neither with each other nor with the
        // base solution's names. A name is not used again after its state is deleted.
        const std::string name = "S" + std::to_string(++counter_);
        auto script = f_.ui.Script().Dialog().SetText(417, name);
        if (Chance(30)) script.Check(452, false);
        if (Chance(30)) script.Check(453, false);
        script.Ok();
        NewStateCommand(f_.context, parent);
        return "new state " + name + where;
    }

    std::string AddHandler() {
        const Node owner = Any(NF_STATE | NF_APPLICATION);
        const std::string event = Chance(10) ? "9Bad" : kEvents[Pick(kEvents.size())];
        // A clash counts within the owner alone: the same event may be handled by another state,
        // even by a parent.
        const bool clash = f_.tree.FindChild(owner, NF_HANDLER, event) != kNoNode;
        const std::vector<std::string> targets = f_.tree.CollectNames(App(), NF_APPLICATION | NF_STATE);
        auto script = f_.ui.Script().Dialog().SetText(461, event);
        std::string what = "handler " + event + " of " + Name(owner);
        const bool transition = Chance(50);
        if (transition) {
            // The position in this list is used as the position in the dialog's destination list,
            // so both must have the same order.
            const std::size_t target = Pick(targets.size());
            script.Check(1006).Choose(1010, static_cast<int>(target));
            what += " to " + targets[target];
        }
        const bool action = Chance(80);
        if (!action) script.Check(454, false);
        // This case comes first because a disabled OK shows no error box, even for "9Bad" or a
        // clash. Half the draws have no transition and a fifth of those no action, so about one in
        // ten ends here.
        if (!transition && !action) {
            // An internal transition without an action cannot be accepted: OK stays disabled.
            script.TryOk().Cancel();
            what += " left incomplete";
        } else if (event == "9Bad" || clash) {
            script.TryOk().Cancel().GetAnswer(Answer::Ok);
            what += " refused";
        } else {
            script.Ok();
        }
        AddEventHandlerCommand(f_.context, owner);
        return what;
    }

    std::string EditHandler() {
        const Node handler = Any(NF_HANDLER);
        if (handler == kNoNode) return AddHandler();
        const Node owner = f_.tree.Parent(handler);
        const std::string event = kEvents[Pick(kEvents.size())];
        const Node other = f_.tree.FindChild(owner, NF_HANDLER, event);
        // Picking the handler's present event is no clash, since the node found is the handler
        // itself. The dialog is then accepted unchanged.
        const bool clash = other != kNoNode && other != handler;
        auto script = f_.ui.Script().Dialog().SetText(461, event);
        if (clash) {
            script.TryOk().Cancel().GetAnswer(Answer::Ok);
        } else {
            script.Ok();
        }
        // The text is put together before the command runs, while the label still shows the old
        // event.
        const std::string what =
            "edit handler " + f_.tree.Label(handler) + " of " + Name(owner) + " to " + event;
        EditEventHandlerCommand(f_.context, handler);
        return what;
    }

    std::string DeleteHandler() {
        const Node handler = Any(NF_HANDLER);
        if (handler == kNoNode) return AddHandler();
        const bool ok = Chance(80);
        f_.ui.Script().GetAnswer(ok ? Answer::Ok : Answer::Cancel);
        // The label is read before the call, because the node is gone after a confirmed delete.
        const std::string what = "delete handler " + f_.tree.Label(handler) + (ok ? "" : " cancelled");
        // The member function has the same name and hides the free one, so the namespace is needed
        // to reach the command.
        editing::DeleteHandler(f_.context, handler);
        return what;
    }

    std::string DeleteState() {
        const Node state = Any(NF_STATE);
        if (state == kNoNode) return AddState();
        const std::string what = "delete state " + Name(state);
        // This test comes first, as the command refuses a state that others lead to before it asks
        // for confirmation. The one answer closes the error box.
        if (f_.tree.FindIncomingTransition(state)) {
            f_.ui.Script().GetAnswer(Answer::Ok);
            editing::DeleteState(f_.context, state);
            return what + " refused";
        }
        if (Chance(15)) {
            f_.ui.Script().GetAnswer(Answer::Cancel);
            editing::DeleteState(f_.context, state);
            return what + " cancelled";
        }
        f_.ui.Script().GetAnswer(Answer::Ok);
        // Counts the siblings before the delete. A default with siblings needs a successor, so a
        // second dialog follows the confirmation. With Off and On under Lamp, deleting Off gives 1
        // and the choice can just be 0. Without siblings no dialog appears.
        const int others = ChildStates(f_.tree.Parent(state)) - 1;
        if (f_.tree.Is(state, NF_DEFAULT) && others > 0)
            f_.ui.Script()
                .Dialog()
                .Choose(420, static_cast<int>(Pick(static_cast<std::size_t>(others))))
                .Ok();
        editing::DeleteState(f_.context, state);
        return what;
    }

    std::string SetDefault() {
        std::vector<Node> candidates;
        // Defaults are left out, so each command run here changes something. If no state is left,
        // as when each one is an only child, a state is added instead.
        for (Node state : Nodes(NF_STATE))
            if (!f_.tree.Is(state, NF_DEFAULT)) candidates.push_back(state);
        if (candidates.empty()) return AddState();
        const Node state = candidates[Pick(candidates.size())];
        editing::SetAsDefault(f_.context, state);
        return "default " + Name(state);
    }

    std::string Move() {
        const Node state = Any(NF_STATE);
        if (state == kNoNode) return AddState();
        std::vector<Node> targets;
        // A state cannot move into itself or below itself, and its present parent would be no
        // move. The walk up starts at the target, so the state itself counts as inside.
        for (Node target : Nodes(NF_STATE | NF_APPLICATION)) {
            bool inside = false;
            for (Node up = target; up != kNoNode && !inside; up = f_.tree.Parent(up))
                inside = up == state;
            if (!inside && target != f_.tree.Parent(state)) targets.push_back(target);
        }
        if (targets.empty()) return AddState();
        const Node target = targets[Pick(targets.size())];
        // The depth below the new parent must stay within what the files may nest: the chart
        // offers no drop that would pass the sixteenth level either.
        int height = 0;
        // Finds how many levels of states lie below the moved one. For On with Dim below it, On
        // gives 0 and Dim gives 1, so the height is 1. States outside the branch are counted up to
        // the root and then ignored.
        for (Node at : Nodes(NF_STATE)) {
            int below = 0;
            for (Node up = at; up != kNoNode && up != state; up = f_.tree.Parent(up))
                ++below;
            bool inside = false;
            for (Node up = at; up != kNoNode && !inside; up = f_.tree.Parent(up))
                inside = up == state;
            if (inside) height = std::max(height, below);
        }
        // The moved state lands one level under the target and its branch reaches `height`
        // further. With height 1, a target at depth 13 gives 15 and is allowed, while depth 14
        // gives 16 and a state is added instead.
        if (f_.tree.Depth(target) + 1 + height > 15) return AddState();
        // The old parent is the one that loses its default, so its remaining states are counted.
        // The dialog for a successor is scripted under the same condition as for a delete.
        const int others = ChildStates(f_.tree.Parent(state)) - 1;
        if (f_.tree.Is(state, NF_DEFAULT) && others > 0)
            f_.ui.Script()
                .Dialog()
                .Choose(420, static_cast<int>(Pick(static_cast<std::size_t>(others))))
                .Ok();
        const std::string what = "move " + Name(state) + " under " + Name(target);
        MoveState(f_.context, state, target);
        return what;
    }

    EditingFixture &f_;
    // All choices come from this one generator, so a draw added or removed anywhere changes the
    // whole sequence after it, and a seed then stands for another run.
    std::mt19937 random_;
    int counter_ = 0;
};

class EditingProperty : public EditingFixture {};

TEST_F(EditingProperty, RandomCommandsKeepTheTreeEqualToTheFiles) {
    const int steps = EnvironmentNumber("VELMORA_EDITING_STEPS", 12);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("VELMORA_EDITING_SEED", 20261225));
    // At least 1, since the value is used as a divisor below.
    const int buildEvery = std::max(1, EnvironmentNumber("VELMORA_EDITING_BUILD_EVERY", 1));
    MakeBaseSolution();
    RandomSession session(*this, seed);
    for (int step = 0; step < steps; ++step) {
        const std::string what = session.Step();
        const std::string at =
            "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what;
        if (std::getenv("VELMORA_EDITING_TRACE")) std::cerr << at << "\n";
        // Stops at the first failing step, because later steps would build on a tree that is
        // already wrong. The seed and step in the message allow the run to be repeated.
        ASSERT_TRUE(ui.Script().empty()) << at << ": prompts left unshown";
        ASSERT_TRUE(addInBoxes.boxes.empty()) << at << ": " << addInBoxes.boxes.front();
        // The dump is taken before the save, so it holds the command's own work on the tree and
        // not what a refresh made of it.
        const std::string incremental = Dump(tree, false);
        SaveAll();
        FreshLoad fresh;
        LoadFresh(fresh);
        ASSERT_EQ(Dump(fresh.tree, false), incremental) << at << "\n" << PaneText() << FilesOnDisk();
        ASSERT_EQ(Dump(fresh.tree), Dump()) << at;
        // The last step is built whatever the interval. With an interval of 5 and 12 steps,
        // numbered from 0, the builds come after steps 4, 9 and 11.
        if (step % buildEvery == buildEvery - 1 || step == steps - 1) {
            ASSERT_EQ(BuildAndRun(), "") << at;
        }
        ui.ClearShown();
    }
}

} // namespace
} // namespace velmora::ramulo::editing::testing
