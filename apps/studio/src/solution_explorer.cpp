/*
 * Shows the open solution as a tree of projects, folders and files, and changes projects through a
 * context menu. Rebuild throws every row away and makes them anew from the solution, carrying over
 * which ones were expanded by their text keys. Rows hold plain pointers into the solution, which
 * ProjectOf and ProjectItemOf turn back into objects according to the row's kind. AddFile,
 * AddFolder and RemoveItem change the project first and rebuild after success, so a row pointer
 * held by their caller is dead from then on.
 */
#include "studio/solution_explorer.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariant>

#include "ide/file_error.h"
#include "ide/ide.h"

namespace velmora::studio {
namespace {

// Starts at Qt::UserRole because the lower role numbers belong to Qt.
enum Role { kKindRole = Qt::UserRole, kPointerRole, kKeyRole };
// The kind tells what the pointer under kPointerRole is: null for kSolution, an ide::Project for
// kProject, an ide::ProjectItem for kFolder and kFile. A new kind has to be handled wherever that
// pointer is cast back.
enum Kind { kSolution, kProject, kFolder, kFile };

// Walks up and puts each ancestor's text in front, so C below B below A gets "A/B/C/". The key
// names a row by its place, which still works after the row itself has been deleted.
QString KeyOf(QTreeWidgetItem *item) {
    QString key;
    for (; item; item = item->parent())
        key.prepend(item->text(0) + "/");
    return key;
}

// Goes into collapsed rows too, so a folder left open inside a closed project is remembered.
void CollectExpanded(QTreeWidgetItem *item, QStringList &expanded) {
    if (item->isExpanded()) expanded << item->data(0, kKeyRole).toString();
    for (int i = 0; i < item->childCount(); ++i)
        CollectExpanded(item->child(i), expanded);
}

// A row with a parent is linked to it by the constructor, so the parent must exist first for KeyOf
// to see the full path. The pointer is only borrowed: deleting a row leaves the project or file
// alone.
QTreeWidgetItem *MakeItem(QTreeWidgetItem *parent, const QString &text, Kind kind, void *pointer) {
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kKindRole, kind);
    item->setData(0, kPointerRole, QVariant::fromValue(pointer));
    item->setData(0, kKeyRole, KeyOf(item));
    return item;
}

} // namespace

SolutionExplorer::SolutionExplorer(ide::Ide &ide, QWidget *parent) : QTreeWidget(parent), ide_(ide) {
    setObjectName("solutionExplorer");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Folders, projects and the solution row do nothing more here than what the tree does on
        // activation by itself.
        if (item->data(0, kKindRole).toInt() != kFile || !onOpenFile) return;
        if (ide::ProjectItem *file = ProjectItemOf(item)) onOpenFile(file->FileNames(1));
    });
    // The project of the chosen item is the one the user works in (the add-in's active project).
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (ide::Project *project = ProjectOf(item)) ide_.SelectProjects({project});
    });
    Rebuild();
}

// For callers that may report many changes in a row: the first one queues a rebuild for the next
// turn of the event loop and the rest find the flag set, so ten calls cost one rebuild.
void SolutionExplorer::RebuildSoon() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] { Rebuild(); });
}

void SolutionExplorer::Rebuild() {
    // Cleared first, so that a change reported from now on queues a rebuild of its own.
    rebuildPending_ = false;
    QStringList expanded;
    for (int i = 0; i < topLevelItemCount(); ++i)
        CollectExpanded(topLevelItem(i), expanded);
    // An empty tree has no expansion to carry over. In that case the projects are opened below;
    // later a project the user collapsed stays collapsed.
    const bool fresh = topLevelItemCount() == 0;
    // The items point into the solution, which may have changed under them.
    const QSignalBlocker quiet(this);
    clear();
    // Projects chosen before that have left the solution are chosen no more (compared by
    // address only: a removed project is gone).
    std::vector<ide::Project *> chosen;
    for (ide::Project *project : ide_.ActiveSolutionProjects()) {
        for (const auto &listed : ide_.GetSolution().GetProjects()) {
            if (listed.get() == project) chosen.push_back(project);
        }
    }
    ide_.SelectProjects(chosen);
    ide::Solution &solution = ide_.GetSolution();
    // Without an open solution the tree stays empty, and the next one to open counts as fresh.
    if (!solution.IsOpen()) return;
    const QString name = QFileInfo(QString::fromStdString(solution.FullName())).completeBaseName();
    const int count = solution.GetProjects().Count();
    QTreeWidgetItem *root = MakeItem(
        nullptr, QString("Solution '%1' (%2 project%3)").arg(name).arg(count).arg(count == 1 ? "" : "s"),
        kSolution, nullptr);
    // Has to come before any setExpanded, which has no effect on a row that is not in a tree yet.
    addTopLevelItem(root);
    for (const auto &project : solution.GetProjects()) {
        QTreeWidgetItem *item =
            MakeItem(root, QString::fromStdString(project->Name()), kProject, project.get());
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        AddItems(item, *project);
        if (fresh) expanded << item->data(0, kKeyRole).toString();
    }
    root->setExpanded(true);
    // Restores the expansion in a pass of its own, once all rows exist, since a row is best opened
    // when its children are there. Keys of rows that have gone match nothing and drop out.
    std::vector<QTreeWidgetItem *> pending{root};
    while (!pending.empty()) {
        QTreeWidgetItem *item = pending.back();
        pending.pop_back();
        if (expanded.contains(item->data(0, kKeyRole).toString())) item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
}

// Fills a project's rows with a work list in place of recursion. A folder's row is made at once
// and its contents wait in the list, so rows keep the project's order although the folder found
// last is filled first.
void SolutionExplorer::AddItems(QTreeWidgetItem *parent, ide::Project &project) {
    struct Pending {
        QTreeWidgetItem *parent;
        ide::ProjectItems *items;
    };
    std::vector<Pending> pending{{parent, &project.GetProjectItems()}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        // The project's item lists count from 1.
        for (int i = 1; i <= next.items->Count(); ++i) {
            ide::ProjectItem *child = next.items->Item(i);
            const bool folder = child->GetKind() == ide::ProjectItem::Kind::Folder;
            QTreeWidgetItem *item =
                MakeItem(next.parent, QString::fromStdString(child->Name()), folder ? kFolder : kFile, child);
            if (folder) {
                pending.push_back({item, &child->GetProjectItems()});
            } else {
                item->setToolTip(0, QString::fromStdString(child->FileNames(1)));
            }
        }
    }
}

// Looks at all levels of the tree; when several rows have the same text, the first one found is
// returned.
QTreeWidgetItem *SolutionExplorer::FindItem(const QString &text) const {
    const QList<QTreeWidgetItem *> found = findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Climbs from a file or folder to the project above it. The solution row and a null item have none
// and give null.
ide::Project *SolutionExplorer::ProjectOf(QTreeWidgetItem *item) const {
    for (; item; item = item->parent()) {
        if (item->data(0, kKindRole).toInt() == kProject)
            return static_cast<ide::Project *>(item->data(0, kPointerRole).value<void *>());
    }
    return nullptr;
}

// The kind is checked before the cast because a project row's pointer has another type, and
// static_cast from void* would not notice.
ide::ProjectItem *SolutionExplorer::ProjectItemOf(QTreeWidgetItem *item) const {
    if (!item) return nullptr;
    const int kind = item->data(0, kKindRole).toInt();
    if (kind != kFolder && kind != kFile) return nullptr;
    return static_cast<ide::ProjectItem *>(item->data(0, kPointerRole).value<void *>());
}

bool SolutionExplorer::AddFile(QTreeWidgetItem *where, const std::string &path, std::string *error) {
    ide::Project *project = ProjectOf(where);
    ide::ProjectItem *folder = ProjectItemOf(where);
    // Refuses the solution row or no row (no project), a project without an Object, and a file
    // row. A project row passes with folder null, which below means the top level of the project.
    if (!project || !project->Object() || (folder && folder->GetKind() != ide::ProjectItem::Kind::Folder)) {
        if (error) *error = "Choose a project or a folder to add the file to.";
        return false;
    }
    // AsFilter can be used without a test because the check above let only folders through.
    ide::VcFile *added =
        folder ? folder->GetVcItem().AsFilter()->AddFile(path) : project->Object()->AddFile(path);
    if (!added) {
        if (error)
            *error = "The file " + path + " could not be added to " + project->Name() +
                     ": it is in the project already, is a folder, or the project file cannot be written.";
        return false;
    }
    // Done at once, not through RebuildSoon, so the new row is there on return. It deletes the row
    // that where points to.
    Rebuild();
    return true;
}

// Follows the same rules as AddFile for where, and likewise invalidates it on success.
bool SolutionExplorer::AddFolder(QTreeWidgetItem *where, const std::string &name, std::string *error) {
    ide::Project *project = ProjectOf(where);
    ide::ProjectItem *folder = ProjectItemOf(where);
    if (!project || !project->Object() || (folder && folder->GetKind() != ide::ProjectItem::Kind::Folder)) {
        if (error) *error = "Choose a project or a folder to add the folder to.";
        return false;
    }
    ide::VcFilter *added =
        folder ? folder->GetVcItem().AsFilter()->AddFilter(name) : project->Object()->AddFilter(name);
    if (!added) {
        if (error) *error = "The folder \"" + name + "\" could not be added to " + project->Name() + ".";
        return false;
    }
    Rebuild();
    return true;
}

bool SolutionExplorer::RemoveItem(QTreeWidgetItem *item, std::string *error) {
    ide::ProjectItem *projectItem = ProjectItemOf(item);
    if (!projectItem) {
        if (error) *error = "Only files and folders of a project can be removed.";
        return false;
    }
    // Copied beforehand so that the message below does not depend on projectItem after the attempt
    // to remove it.
    const std::string name = projectItem->Name();
    if (!projectItem->Remove()) {
        if (error) *error = name + " could not be removed: the project file cannot be written.";
        return false;
    }
    Rebuild();
    return true;
}

void SolutionExplorer::Report(const std::string &text) const {
    if (onError) onError(text);
}

void SolutionExplorer::contextMenuEvent(QContextMenuEvent *event) {
    // itemAt expects viewport coordinates. A click on blank space, or the menu key, may hit no
    // row, and then the current one is used.
    QTreeWidgetItem *item = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!item) item = currentItem();
    if (item) ShowMenu(item, event->globalPos());
}

void SolutionExplorer::ShowMenu(QTreeWidgetItem *item, const QPoint &at) {
    // Besides marking the row, this makes its project the active one through the
    // currentItemChanged handler.
    setCurrentItem(item);
    const int kind = item->data(0, kKindRole).toInt();
    QMenu menu(this);
    QAction *open = kind == kFile ? menu.addAction("Open") : nullptr;
    QAction *addExisting = nullptr, *addNew = nullptr, *addFolderAction = nullptr;
    if (kind == kProject || kind == kFolder) {
        addExisting = menu.addAction("Add Existing File...");
        addNew = menu.addAction("Add New File...");
        addFolderAction = menu.addAction("New Folder...");
    }
    QAction *remove = kind == kFile || kind == kFolder ? menu.addAction("Remove") : nullptr;
    // True for the solution row, which has no entries of its own.
    if (menu.isEmpty()) return;
    QAction *chosen = menu.exec(at);
    if (!chosen) return;
    ide::Project *project = ProjectOf(item);
    const QString folder =
        project ? QFileInfo(QString::fromStdString(project->FullName())).absolutePath() : QString();
    std::string error;
    bool done = true;
    // Entries that were not added are null, and chosen is not, so an absent entry cannot match in
    // this chain.
    if (chosen == open) {
        if (ide::ProjectItem *file = ProjectItemOf(item); file && onOpenFile) onOpenFile(file->FileNames(1));
    } else if (chosen == addExisting || chosen == addNew) {
        const QString path =
            chosen == addExisting
                ? QFileDialog::getOpenFileName(this, "Add Existing File", folder,
                                               "C/C++ files (*.c *.cpp *.h *.hpp);;All files (*)", nullptr,
                                               QFileDialog::DontUseNativeDialog)
                : QFileDialog::getSaveFileName(this, "Add New File", folder,
                                               "C/C++ files (*.c *.cpp *.h *.hpp);;All files (*)", nullptr,
                                               QFileDialog::DontUseNativeDialog);
        if (path.isEmpty()) return;
        // An existing file is added as it is, without being emptied. A new one is created empty,
        // and closed at the end of this block, before AddFile sees it.
        if (chosen == addNew && !QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                Report("The file " + path.toStdString() +
                       " cannot be created: " + file.errorString().toStdString());
                return;
            }
        }
        done = AddFile(item, path.toStdString(), &error);
    } else if (chosen == addFolderAction) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, "New Folder", "Folder name:", QLineEdit::Normal, {}, &ok);
        // Cancel and a name of nothing but blanks both end quietly, without an error.
        if (!ok || name.trimmed().isEmpty()) return;
        done = AddFolder(item, name.trimmed().toStdString(), &error);
    } else if (chosen == remove) {
        done = RemoveItem(item, &error);
    }
    if (!done) Report(error);
}

} // namespace velmora::studio
