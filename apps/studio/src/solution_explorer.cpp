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

enum Role { kKindRole = Qt::UserRole, kPointerRole, kKeyRole };
enum Kind { kSolution, kProject, kFolder, kFile };

QString keyOf(QTreeWidgetItem *item) {
    QString key;
    for (; item; item = item->parent())
        key.prepend(item->text(0) + "/");
    return key;
}

void collectExpanded(QTreeWidgetItem *item, QStringList &expanded) {
    if (item->isExpanded()) expanded << item->data(0, kKeyRole).toString();
    for (int i = 0; i < item->childCount(); ++i)
        collectExpanded(item->child(i), expanded);
}

QTreeWidgetItem *makeItem(QTreeWidgetItem *parent, const QString &text, Kind kind, void *pointer) {
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kKindRole, kind);
    item->setData(0, kPointerRole, QVariant::fromValue(pointer));
    item->setData(0, kKeyRole, keyOf(item));
    return item;
}

} // namespace

SolutionExplorer::SolutionExplorer(ide::Ide &ide, QWidget *parent) : QTreeWidget(parent), ide_(ide) {
    setObjectName("solutionExplorer");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, kKindRole).toInt() != kFile || !onOpenFile) return;
        if (ide::ProjectItem *file = projectItemOf(item)) onOpenFile(file->fileNames(1));
    });
    // The project of the chosen item is the one the user works in (the add-in's active project).
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (ide::Project *project = projectOf(item)) ide_.selectProjects({project});
    });
    rebuild();
}

void SolutionExplorer::rebuildSoon() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void SolutionExplorer::rebuild() {
    rebuildPending_ = false;
    QStringList expanded;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collectExpanded(topLevelItem(i), expanded);
    const bool fresh = topLevelItemCount() == 0;
    // The items point into the solution, which may have changed under them.
    const QSignalBlocker quiet(this);
    clear();
    // Projects chosen before that have left the solution are chosen no more (compared by
    // address only: a removed project is gone).
    std::vector<ide::Project *> chosen;
    for (ide::Project *project : ide_.activeSolutionProjects()) {
        for (const auto &listed : ide_.solution().projects()) {
            if (listed.get() == project) chosen.push_back(project);
        }
    }
    ide_.selectProjects(chosen);
    ide::Solution &solution = ide_.solution();
    if (!solution.isOpen()) return;
    const QString name = QFileInfo(QString::fromStdString(solution.fullName())).completeBaseName();
    const int count = solution.projects().count();
    QTreeWidgetItem *root = makeItem(
        nullptr, QString("Solution '%1' (%2 project%3)").arg(name).arg(count).arg(count == 1 ? "" : "s"),
        kSolution, nullptr);
    addTopLevelItem(root);
    for (const auto &project : solution.projects()) {
        QTreeWidgetItem *item =
            makeItem(root, QString::fromStdString(project->name()), kProject, project.get());
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        addItems(item, *project);
        if (fresh) expanded << item->data(0, kKeyRole).toString();
    }
    root->setExpanded(true);
    std::vector<QTreeWidgetItem *> pending{root};
    while (!pending.empty()) {
        QTreeWidgetItem *item = pending.back();
        pending.pop_back();
        if (expanded.contains(item->data(0, kKeyRole).toString())) item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
}

void SolutionExplorer::addItems(QTreeWidgetItem *parent, ide::Project &project) {
    struct Pending {
        QTreeWidgetItem *parent;
        ide::ProjectItems *items;
    };
    std::vector<Pending> pending{{parent, &project.projectItems()}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        for (int i = 1; i <= next.items->count(); ++i) {
            ide::ProjectItem *child = next.items->item(i);
            const bool folder = child->kind() == ide::ProjectItem::Kind::Folder;
            QTreeWidgetItem *item =
                makeItem(next.parent, QString::fromStdString(child->name()), folder ? kFolder : kFile, child);
            if (folder) {
                pending.push_back({item, &child->projectItems()});
            } else {
                item->setToolTip(0, QString::fromStdString(child->fileNames(1)));
            }
        }
    }
}

QTreeWidgetItem *SolutionExplorer::findItem(const QString &text) const {
    const QList<QTreeWidgetItem *> found = findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

ide::Project *SolutionExplorer::projectOf(QTreeWidgetItem *item) const {
    for (; item; item = item->parent()) {
        if (item->data(0, kKindRole).toInt() == kProject)
            return static_cast<ide::Project *>(item->data(0, kPointerRole).value<void *>());
    }
    return nullptr;
}

ide::ProjectItem *SolutionExplorer::projectItemOf(QTreeWidgetItem *item) const {
    if (!item) return nullptr;
    const int kind = item->data(0, kKindRole).toInt();
    if (kind != kFolder && kind != kFile) return nullptr;
    return static_cast<ide::ProjectItem *>(item->data(0, kPointerRole).value<void *>());
}

bool SolutionExplorer::addFile(QTreeWidgetItem *where, const std::string &path, std::string *error) {
    ide::Project *project = projectOf(where);
    ide::ProjectItem *folder = projectItemOf(where);
    if (!project || !project->object() || (folder && folder->kind() != ide::ProjectItem::Kind::Folder)) {
        if (error) *error = "Choose a project or a folder to add the file to.";
        return false;
    }
    ide::VcFile *added =
        folder ? folder->vcItem().asFilter()->addFile(path) : project->object()->addFile(path);
    if (!added) {
        if (error)
            *error = "The file " + path + " could not be added to " + project->name() +
                     ": it is in the project already, is a folder, or the project file cannot be written.";
        return false;
    }
    rebuild();
    return true;
}

bool SolutionExplorer::addFolder(QTreeWidgetItem *where, const std::string &name, std::string *error) {
    ide::Project *project = projectOf(where);
    ide::ProjectItem *folder = projectItemOf(where);
    if (!project || !project->object() || (folder && folder->kind() != ide::ProjectItem::Kind::Folder)) {
        if (error) *error = "Choose a project or a folder to add the folder to.";
        return false;
    }
    ide::VcFilter *added =
        folder ? folder->vcItem().asFilter()->addFilter(name) : project->object()->addFilter(name);
    if (!added) {
        if (error) *error = "The folder \"" + name + "\" could not be added to " + project->name() + ".";
        return false;
    }
    rebuild();
    return true;
}

bool SolutionExplorer::removeItem(QTreeWidgetItem *item, std::string *error) {
    ide::ProjectItem *projectItem = projectItemOf(item);
    if (!projectItem) {
        if (error) *error = "Only files and folders of a project can be removed.";
        return false;
    }
    const std::string name = projectItem->name();
    if (!projectItem->remove()) {
        if (error) *error = name + " could not be removed: the project file cannot be written.";
        return false;
    }
    rebuild();
    return true;
}

void SolutionExplorer::report(const std::string &text) const {
    if (onError) onError(text);
}

void SolutionExplorer::contextMenuEvent(QContextMenuEvent *event) {
    QTreeWidgetItem *item = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!item) item = currentItem();
    if (item) showMenu(item, event->globalPos());
}

void SolutionExplorer::showMenu(QTreeWidgetItem *item, const QPoint &at) {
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
    if (menu.isEmpty()) return;
    QAction *chosen = menu.exec(at);
    if (!chosen) return;
    ide::Project *project = projectOf(item);
    const QString folder =
        project ? QFileInfo(QString::fromStdString(project->fullName())).absolutePath() : QString();
    std::string error;
    bool done = true;
    if (chosen == open) {
        if (ide::ProjectItem *file = projectItemOf(item); file && onOpenFile) onOpenFile(file->fileNames(1));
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
        if (chosen == addNew && !QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                report("The file " + path.toStdString() +
                       " cannot be created: " + file.errorString().toStdString());
                return;
            }
        }
        done = addFile(item, path.toStdString(), &error);
    } else if (chosen == addFolderAction) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, "New Folder", "Folder name:", QLineEdit::Normal, {}, &ok);
        if (!ok || name.trimmed().isEmpty()) return;
        done = addFolder(item, name.trimmed().toStdString(), &error);
    } else if (chosen == remove) {
        done = removeItem(item, &error);
    }
    if (!done) report(error);
}

} // namespace velmora::studio
