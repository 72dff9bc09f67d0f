#pragma once
// The IDE's Output window: named panes of text. A host that shows the window listens for
// changes; the panes keep their text whether or not anything shows it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ide {

class OutputWindowPane;

class OutputListener {
  public:
    virtual ~OutputListener() = default;
    virtual void TextWritten(OutputWindowPane & /*pane*/, std::string_view /*text*/) {}
    virtual void PaneCleared(OutputWindowPane & /*pane*/) {}
};

class OutputWindowPane {
  public:
    OutputWindowPane(std::string name, OutputListener *&listener)
        : name_(std::move(name)), listener_(listener) {}

    const std::string &Name() const { return name_; }
    void OutputString(std::string_view text); // appends the text as it is
    void Clear();
    const std::string &Text() const { return text_; }

  private:
    std::string name_;
    std::string text_;
    OutputListener *&listener_;
};

class OutputWindowPanes {
  public:
    explicit OutputWindowPanes(OutputListener *&listener) : listener_(listener) {}

    int Count() const { return static_cast<int>(panes_.size()); }
    OutputWindowPane *Item(int index) const; // from 1 to Count(); nothing outside
    // A new pane; names need not be unique, as in any IDE.
    OutputWindowPane &Add(std::string_view name);

  private:
    std::vector<std::unique_ptr<OutputWindowPane>> panes_;
    OutputListener *&listener_;
};

class OutputWindow {
  public:
    OutputWindowPanes &GetOutputWindowPanes() { return panes_; }
    // The listener told of every change; nothing to stop telling.
    void SetListener(OutputListener *listener) { listener_ = listener; }

  private:
    OutputListener *listener_ = nullptr;
    OutputWindowPanes panes_{listener_};
};

} // namespace velmora::ide
