// A message sink that records what the user would have seen, in order.
#pragma once

#include <string>
#include <vector>

#include "lumbrix/generator/messages.h"

namespace velmora::lumbrix::generator::testing {

// Equality compares kind and text, so a test can check a whole sequence of messages at once.
struct RecordedMessage {
    enum class Kind { Box, AppTitledBox, Pane } kind;
    std::string text;
    bool operator==(const RecordedMessage &) const = default;
};

inline RecordedMessage Box(std::string text) {
    return {RecordedMessage::Kind::Box, std::move(text)};
}
inline RecordedMessage AppBox(std::string text) {
    return {RecordedMessage::Kind::AppTitledBox, std::move(text)};
}
inline RecordedMessage Pane(std::string text) {
    return {RecordedMessage::Kind::Pane, std::move(text)};
}

// Lets GoogleTest print a message readably, as its kind and quoted text, when a comparison fails.
inline std::ostream &operator<<(std::ostream &out, const RecordedMessage &m) {
    const char *kind = m.kind == RecordedMessage::Kind::Pane  ? "pane"
                       : m.kind == RecordedMessage::Kind::Box ? "box"
                                                              : "app box";
    return out << kind << " \"" << m.text << "\"";
}

class RecordingSink : public MessageSink {
  public:
    // A box titled System is recorded as Box and one with any other title as AppTitledBox. The
    // text is copied, as a string_view does not keep its characters alive.
    void ErrorBox(std::string_view text, BoxTitle title) override {
        messages.push_back(
            {title == BoxTitle::System ? RecordedMessage::Kind::Box : RecordedMessage::Kind::AppTitledBox,
             std::string(text)});
    }
    void PaneLine(std::string_view text) override { messages.push_back(Pane(std::string(text))); }

    // Boxes and pane lines share one list, which keeps their order relative to each other.
    std::vector<RecordedMessage> messages;
};

} // namespace velmora::lumbrix::generator::testing
