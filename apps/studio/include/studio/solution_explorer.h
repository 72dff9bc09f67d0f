// The solution explorer: the open solution, its projects, their folders and files, as the IDE
// layer holds them. Double click (or Return) on a file opens it; the context menu adds an
// existing or a new file, adds a folder, and removes a file or folder from its project (the
// files stay on disk). Every change goes through the IDE layer, which writes the project file
// and raises the events the add-in hears; the explorer then shows the solution afresh.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>

namespace velmora::ide {
class Ide;
class Project;
class ProjectItem;
} // namespace velmora::ide

namespace velmora::studio {

class SolutionExplorer final : public QTreeWidget {
  public:
    explicit SolutionExplorer(ide::Ide &ide, QWidget *parent = nullptr);

    // Shows the solution as it is now (keeping expanded folders expanded).
    void Rebuild();
    // Rebuilds once the current event has been handled: many item events come in a row.
    void RebuildSoon();

    // What the context menu's entries do, for an item of the tree (a project or a folder to add
    // to; a file or folder to remove). False, with the reason in *error, when nothing changed.
    bool AddFile(QTreeWidgetItem *where, const std::string &path, std::string *error = nullptr);
    bool AddFolder(QTreeWidgetItem *where, const std::string &name, std::string *error = nullptr);
    bool RemoveItem(QTreeWidgetItem *item, std::string *error = nullptr);

    QTreeWidgetItem *FindItem(const QString &text) const;
    ide::Project *ProjectOf(QTreeWidgetItem *item) const;
    ide::ProjectItem *ProjectItemOf(QTreeWidgetItem *item) const;

    std::function<void(const std::string &path)> onOpenFile;
    std::function<void(const std::string &text)> onError;

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void AddItems(QTreeWidgetItem *parent, ide::Project &project);
    void ShowMenu(QTreeWidgetItem *item, const QPoint &at);
    void Report(const std::string &text) const;

    ide::Ide &ide_;
    bool rebuildPending_ = false;
};

} // namespace velmora::studio
