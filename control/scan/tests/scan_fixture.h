// A tree with one solution and one project "Demo", scanned as the full scan does it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ramulo/model/node_labels.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/scan/scanner.h"
#include "vui/memory_tree_view.h"
#include "vtesting/fake_host.h"

namespace velmora::ramulo {

// Holds a fresh tree, records and fake host for each test; a test writes files, calls ScanBuild
// and compares Dump, the records and the host's pane.
class ScanFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Node root =
            tree.Insert(kNoNode, InsertPlace::Last, SolutionLabel("Demo", 1), IMG_SOLUTION, NF_SOLUTION);
        project = tree.Insert(root, InsertPlace::Sorted, ProjectLabel("Demo"), IMG_PROJECT, NF_PROJECT);
        tree.Insert(project, InsertPlace::Last, kOtherFilesLabel, IMG_OTHER_FILES, NF_OTHER_FILES);
        records.projects.push_back(ProjectRecord{"Demo", {}});
        // Process id and test name keep tests that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() /
              ("ramulo-scan-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string &name, const std::string &text) {
        std::string path = (dir / name).string();
        // Binary mode keeps every byte as given, and the temporary stream is closed at the end of
        // the statement, so the file is complete before its path is returned. An existing file is
        // overwritten.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The full scan's loop over one project's files.
    void ScanBuild(const std::vector<std::string> &paths) {
        for (const std::string &path : paths) {
            // The record must be in the project before the scan; one whose file cannot be opened
            // is gone afterwards, so the reference is not used again.
            records.projects[0].files.push_front(SourceFileRecord{path, {}});
            scanner.ScanFileBuild(0, project, records.projects[0].files.front());
        }
        // Tests index apps[0] even when no application was found.
        if (records.apps.empty()) records.apps.resize(1);
        scanner.ChooseEventIdFile(false);
    }
    Node Child(Node parent, std::string_view label) const {
        for (Node c = tree.FirstChild(parent); c != kNoNode; c = tree.NextSibling(c))
            if (tree.Label(c) == label) return c;
        return kNoNode;
    }
    std::string Dump() const { return DumpTree(tree, project); }

    // Declaration order matters: the tree is built on the view, and the scanner on the tree, the
    // records and the host.
    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    ModelRecords records;
    testing::FakeHost host;
    Scanner scanner{tree, records, host, host};
    Node project = kNoNode;
    std::filesystem::path dir;
};

} // namespace velmora::ramulo
