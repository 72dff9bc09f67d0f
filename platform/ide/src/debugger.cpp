// The debugger's mode. ModeChanged comes when debugging starts (last mode design) and stops (last
// mode debug), not between run and break mode.
#include "ide/debugger.h"

#include "ide/events.h"

namespace velmora::ide {
namespace {

IdeMode IdeModeOf(DebugMode mode) {
    return mode == DebugMode::Design ? IdeMode::Design : IdeMode::Debug;
}

} // namespace

void Debugger::Go() {
    SetMode(DebugMode::Run);
}

void Debugger::BreakAll() {
    if (mode_ != DebugMode::Design) SetMode(DebugMode::Break);
}

void Debugger::Stop() {
    SetMode(DebugMode::Design);
}

void Debugger::SetMode(DebugMode mode) {
    const IdeMode lastMode = IdeModeOf(mode_);
    mode_ = mode;
    if (IdeModeOf(mode) != lastMode) {
        events_.GetDteEvents().Raise([lastMode](DteEventsSink &sink) { sink.ModeChanged(lastMode); });
    }
}

} // namespace velmora::ide
