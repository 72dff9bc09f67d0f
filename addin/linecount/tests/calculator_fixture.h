// Test support for the calculator: a temporary folder with files written into it, a plan built
// from it, the calculator run to its end, and scripted stand-ins for the save dialog, the
// shell's "open" and the message boxes that record what they were asked.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lumbrix/linecount/code_line_calculator.h"

namespace velmora::lumbrix::linecount::testing {

class ScriptedPrompt : public SaveFilePrompt {
  public:
    std::optional<std::string> AskSavePath(const SaveFileRequest &request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers; // nothing: the user cancels
    std::vector<SaveFileRequest> requests;
};

class RecordingShell : public ShellOpen {
  public:
    bool Open(const std::string &path) override {
        opened.push_back(path);
        return true;
    }
    std::vector<std::string> opened;
};

class ScriptedMessages : public MessageBoxes {
  public:
    void ShowError(std::string_view caption, std::string_view text) override {
        errors.push_back(std::string(caption) + ": " + std::string(text));
    }
    bool AskYesNo(std::string_view caption, std::string_view text) override {
        questions.push_back(std::string(caption) + ": " + std::string(text));
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};

class FolderFixture : public ::testing::Test {
  protected:
    FolderFixture() {
        root_ = std::filesystem::temp_directory_path() /
                ("linecount-test-" + std::to_string(::getpid()) + "-" + std::to_string(Serial()++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~FolderFixture() override {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }

    std::string Path(const std::string &name) const { return (root_ / name).string(); }

    // Writes the file (making its folders) and gives its full path.
    std::string WriteFile(const std::string &name, const std::string &text) const {
        const std::filesystem::path full = root_ / name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full.string();
    }

    static std::string ReadFile(const std::string &full) {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string &full) {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(full, error));
    }

    // The names in a folder, to show that nothing was left behind.
    std::vector<std::string> NamesIn(const std::string &folder) const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Starts the calculator and waits for the count to end.
    static void CountToEnd(CodeLineCalculator &calculator, CountListener *listener = nullptr) {
        calculator.Start(listener);
        calculator.WaitUntilFinished();
    }

    std::filesystem::path root_;

  private:
    static int &Serial() {
        static int next = 0;
        return next;
    }
};

} // namespace velmora::lumbrix::linecount::testing
