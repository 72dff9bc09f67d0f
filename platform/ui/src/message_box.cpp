/*
 * Supplies the plain data behind message boxes: the answers each button set offers, in a fixed
 * order, the English name of each answer, and the question asked before a file is replaced.
 */
#include <filesystem>

#include "vui/ui_services.h"

namespace velmora::ui {

std::vector<Answer> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return {Answer::Ok};
    case MessageButtons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case MessageButtons::YesNo:
        return {Answer::Yes, Answer::No};
    case MessageButtons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case MessageButtons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    // Reached only by a value outside the enumeration, which still gets one button to close the
    // box with.
    return {Answer::Ok};
}

const char *AnswerName(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return "OK";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Retry:
        return "Retry";
    }
    return "?";
}

MessageBoxRequest OverwriteQuestion(const SaveFileRequest &request, const std::string &file) {
    // Only the last part of the path is shown: "/home/docs/plan.txt" asks about "plan.txt". The
    // file system is not consulted, so the caller must already know that the file exists.
    std::filesystem::path path(file);
    return MessageBoxRequest{path.filename().string() + " already exists.\nDo you want to replace it?",
                             request.title.empty() ? "Save As" : request.title, MessageIcon::Warning,
                             MessageButtons::YesNo, 1};
}

} // namespace velmora::ui
