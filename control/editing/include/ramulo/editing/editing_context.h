// What the tree editing operations work with: the control's model (tree, records, loader), its
// half of the host protocol (every change to a project or a file is a request to the add-in),
// the UI layer's prompts, the help folder, and a way to post the tree window the request for the
// Create Event ID List File dialog. The shell makes one from its own context.
#pragma once

#include <functional>
#include <string>

#include "ramulo/loading/solution_loader.h"
#include "ramulo/model/records.h"
#include "ramulo/model/state_tree.h"
#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_requests.h"
#include "vui/ui_services.h"

namespace velmora::ramulo::editing {

struct EditingContext {
    StateTree &tree;
    ModelRecords &records;
    SolutionLoader &loader;
    velmora::ramulo::RamuloRequests &requests;
    velmora::ramulo::AnswerSlots &slots;
    velmora::ui::UiServices &ui;
    std::string helpFolder; // the product's help pages; empty: F1 shows nothing
    // Posts the tree window its message for the Create Event ID List File dialog, so that it
    // comes up once the handler dialog's modal loop runs. Unset: the dialog opens at once.
    std::function<void()> postCreateEventIdFile;
};

} // namespace velmora::ramulo::editing
