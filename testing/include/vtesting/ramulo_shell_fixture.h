// A control activated in a host without windows: its requests answered by an add-in sink over a
// worker that answers from tables (the demo fixture solution), its prompts scripted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/shell/command_table.h"
#include "ramulo/shell/ramulo_control.h"
#include "vtesting/demo_request_worker.h"
#include "vui/scripted_ui.h"

namespace velmora::ramulo::shell::testing {

using velmora::ramulo::EventIdListAnswer;
using velmora::ramulo::NameList;

using velmora::ramulo::testing::Fixture;
using velmora::ramulo::testing::TableWorker;

// One command table entry as the tree window ran it: its name and the label of its node.
struct RanEntry {
    std::string name;
    std::string node;
    friend bool operator==(const RanEntry &, const RanEntry &) = default;
    friend std::ostream &operator<<(std::ostream &out, const RanEntry &ran) {
        return out << ran.name << " on '" << ran.node << "'";
    }
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(control), *sink.Get()).IsOk());
    }
    void TearDown() override {
        connection.Disconnect();
        control->Release();
    }

    // Activates the control in a host without windows and runs the posted initial build.
    void Activate() {
        ASSERT_EQ(control->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK);
        control->WatchCommands([this](const CommandEntry &entry, Node node) {
            ran.push_back({std::string(entry.name), node == kNoNode ? "" : Tree().Label(node)});
        });
        Pump();
    }
    void Pump() { vwin::PumpMessages(); }

    StateTree &Tree() { return *control->Tree(); }
    // The first node with this label, in pre-order.
    Node Find(std::string_view label) {
        std::vector<Node> stack{Tree().Root()};
        while (!stack.empty()) {
            Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (Tree().Label(at) == label) return at;
            stack.push_back(Tree().NextSibling(at));
            stack.push_back(Tree().FirstChild(at));
        }
        ADD_FAILURE() << "no node labelled " << label << " in\n" << DumpTree(Tree());
        return kNoNode;
    }
    HWND TreeWindow() { return control->TreeWindow(); }

    TableWorker worker;
    RamuloControl *control = RamuloControl::Create();
    velmora::com::ComPtr<velmora::lumbrix::RamuloEventsSink> sink =
        velmora::lumbrix::RamuloEventsSink::Create(worker);
    velmora::lumbrix::ControlConnection connection;
    velmora::ui::ScriptedUi ui;
    std::vector<RanEntry> ran;
};

} // namespace velmora::ramulo::shell::testing
