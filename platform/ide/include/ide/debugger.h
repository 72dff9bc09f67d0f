#pragma once
// The debugger's mode. The host starts, breaks and stops debugging; the IDE's ModeChanged event
// follows its own mode, which is design or debug: going between running and break mode does
// not change it.

namespace velmora::ide {

class Events;

enum class DebugMode { Design = 1, Break = 2, Run = 3 };

class Debugger {
  public:
    explicit Debugger(Events &events) : events_(events) {}

    DebugMode CurrentMode() const { return mode_; }
    void Go();       // start debugging, or go on from break mode
    void BreakAll(); // break mode; nothing in design mode
    void Stop();     // back to design mode

  private:
    void SetMode(DebugMode mode);

    Events &events_;
    DebugMode mode_ = DebugMode::Design;
};

} // namespace velmora::ide
