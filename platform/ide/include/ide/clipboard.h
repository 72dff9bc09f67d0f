#pragma once
// The IDE clipboard that cut and paste of a text selection go through. The default keeps the
// text in memory; a host with a desktop (the Studio) can put the system clipboard behind it.

#include <optional>
#include <string>

namespace velmora::ide {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // The clipboard's text, or nothing when it holds no text.
    virtual std::optional<std::string> Text() const = 0;
    virtual void SetText(std::string text) = 0;
};

class MemoryClipboard final : public Clipboard {
  public:
    std::optional<std::string> Text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }

  private:
    std::optional<std::string> text_;
};

} // namespace velmora::ide
