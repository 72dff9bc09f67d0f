/*
 * Turns a chart model into diagram text in one pass over its states for the nested blocks and a
 * second pass for the arrows between them. A short-lived writer collects the text in a single
 * string, and the dialect changes only the opening line, the closing line and the form of a state
 * without children. Names pass through one mending function wherever they are written, so a
 * state's block, description lines and arrows agree on its identifier.
 */
#include "diagram_text.h"

#include <vector>

#include "ramulo/model/node_labels.h"

namespace velmora::cli {
namespace {

using ::velmora::ramulo::chart::ChartModel;
using ::velmora::ramulo::chart::ChartState;

// A state's name as an identifier of the diagram: state names are C identifiers, so only an
// application label that is none (never written by Velmora) needs mending.
std::string Identifier(const std::string &name) {
    // For example "My-App" becomes "My_App", and an empty name becomes "state". The cast is needed
    // because std::isalnum is undefined for negative char values.
    std::string id;
    for (char c : name)
        id += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    return id.empty() ? std::string("state") : id;
}

std::string FunctionOf(const std::string &label) {
    return ::velmora::ramulo::FunctionNameOf(label);
}

std::string HandlerLabel(const ::velmora::ramulo::chart::ChartHandler &handler) {
    const std::string action = FunctionOf(handler.actionLabel);
    return action.empty() ? handler.event : handler.event + " / " + action;
}

class DiagramWriter {
  public:
    DiagramWriter(const ChartModel &model, DiagramDialect dialect) : model_(model), dialect_(dialect) {}

    std::string Write() {
        out_ = dialect_ == DiagramDialect::Mermaid ? "stateDiagram-v2\n" : "@startuml\n";
        if (!model_.empty()) {
            out_ += Indent(1) + "[*] --> " + Identifier(model_.State(0).name) + "\n";
            WriteStates();
            WriteTransitions();
        }
        if (dialect_ == DiagramDialect::PlantUml) out_ += "@enduml\n";
        return out_;
    }

  private:
    static std::string Indent(int level) { return std::string(4 * static_cast<std::size_t>(level), ' '); }

    // Pre-order over the states; a composite's block closes after its subtree.
    void WriteStates() {
        // Indices of the composites whose blocks are still open, outermost first. With A at 0 and
        // its child B at 1 both having subtreeEnd 3, reaching index 3 closes B and then A before
        // state 3 is written.
        std::vector<int> open;
        for (int index = 0; index < model_.size(); ++index) {
            while (!open.empty() && index >= model_.State(open.back()).subtreeEnd)
                CloseBlock(open);
            const ChartState &state = model_.State(index);
            const int level = static_cast<int>(open.size()) + 1;
            const std::string id = Identifier(state.name);
            // A state's description lines come before its block: inside it they would describe
            // the block's own states.
            WriteDescription(state, level);
            if (state.children.empty()) {
                out_ += Indent(level) + (dialect_ == DiagramDialect::PlantUml ? "state " : "") + id + "\n";
            } else {
                out_ += Indent(level) + "state " + id + " {\n";
            }
            if (!state.children.empty()) {
                for (int child : state.children)
                    if (model_.State(child).isDefault)
                        out_ += Indent(level + 1) + "[*] --> " + Identifier(model_.State(child).name) + "\n";
                open.push_back(index);
            }
        }
        while (!open.empty())
            CloseBlock(open);
    }

    // Pops before indenting, so the brace lines up with the line that opened the block: with one
    // block open the size drops to 0 and the brace gets level 1.
    void CloseBlock(std::vector<int> &open) {
        open.pop_back();
        out_ += Indent(static_cast<int>(open.size()) + 1) + "}\n";
    }

    void WriteDescription(const ChartState &state, int level) {
        const std::string id = Identifier(state.name);
        if (const std::string entry = FunctionOf(state.entryLabel); !entry.empty())
            out_ += Indent(level) + id + " : entry / " + entry + "\n";
        if (const std::string exit = FunctionOf(state.exitLabel); !exit.empty())
            out_ += Indent(level) + id + " : exit / " + exit + "\n";
        // This condition is the exact opposite of the skip in WriteTransitions, so each handler is
        // written once, either here or as an arrow. Change both together.
        for (const auto &handler : state.handlers)
            if (handler.internal || !handler.hasTarget)
                out_ += Indent(level) + id + " : " + HandlerLabel(handler) + "\n";
    }

    void WriteTransitions() {
        for (const ChartState &state : model_.States()) {
            for (const auto &handler : state.handlers) {
                if (handler.internal || !handler.hasTarget) continue;
                // A negative index means that no state has the target's name; the arrow is then
                // drawn to the handler's own target text.
                const int target = model_.FindByName(handler.target);
                const std::string to = target >= 0 ? model_.State(target).name : handler.target;
                out_ += Indent(1) + Identifier(state.name) + " --> " + Identifier(to) + " : " +
                        HandlerLabel(handler) + "\n";
            }
        }
    }

    const ChartModel &model_;
    DiagramDialect dialect_;
    std::string out_;
};

} // namespace

std::string StateDiagramText(const ChartModel &model, DiagramDialect dialect) {
    return DiagramWriter(model, dialect).Write();
}

} // namespace velmora::cli
