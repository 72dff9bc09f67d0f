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
    virtual void textWritten(OutputWindowPane & /*pane*/, std::string_view /*text*/) {}
    virtual void paneCleared(OutputWindowPane & /*pane*/) {}
};

class OutputWindowPane {
  public:
    OutputWindowPane(std::string name, OutputListener *&listener)
        : name_(std::move(name)), listener_(listener) {}

    const std::string &name() const { return name_; }
    void outputString(std::string_view text); // appends the text as it is
    void clear();
    const std::string &text() const { return text_; }

  private:
    std::string name_;
    std::string text_;
    OutputListener *&listener_;
};

class OutputWindowPanes {
  public:
    explicit OutputWindowPanes(OutputListener *&listener) : listener_(listener) {}

    int count() const { return static_cast<int>(panes_.size()); }
    OutputWindowPane *item(int index) const; // from 1 to count(); nothing outside
    // A new pane; names need not be unique, as in any IDE.
    OutputWindowPane &add(std::string_view name);

  private:
    std::vector<std::unique_ptr<OutputWindowPane>> panes_;
    OutputListener *&listener_;
};

class OutputWindow {
  public:
    OutputWindowPanes &outputWindowPanes() { return panes_; }
    // The listener told of every change; nothing to stop telling.
    void setListener(OutputListener *listener) { listener_ = listener; }

  private:
    OutputListener *listener_ = nullptr;
    OutputWindowPanes panes_{listener_};
};

} // namespace velmora::ide
