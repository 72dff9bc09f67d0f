// The debugger's mode. ModeChanged comes when debugging starts (last mode design) and stops (last
// mode debug), not between run and break mode.
#include "ide/debugger.h"

#include "ide/events.h"

namespace velmora::ide {
namespace {

IdeMode ideModeOf(DebugMode mode) {
    return mode == DebugMode::Design ? IdeMode::Design : IdeMode::Debug;
}

} // namespace

void Debugger::go() {
    setMode(DebugMode::Run);
}

void Debugger::breakAll() {
    if (mode_ != DebugMode::Design) setMode(DebugMode::Break);
}

void Debugger::stop() {
    setMode(DebugMode::Design);
}

void Debugger::setMode(DebugMode mode) {
    const IdeMode lastMode = ideModeOf(mode_);
    mode_ = mode;
    if (ideModeOf(mode) != lastMode) {
        events_.dteEvents().raise([lastMode](DteEventsSink &sink) { sink.modeChanged(lastMode); });
    }
}

} // namespace velmora::ide
