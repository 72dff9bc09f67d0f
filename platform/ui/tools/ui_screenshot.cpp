// Renders the tree widget with sample items, and the ten images enlarged, to PNG files:
//   ui_screenshot OUTPUT_FOLDER
// For review and the docs; nothing compares these pictures pixel by pixel.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTreeView>

#include <cstdio>

#include "vui/qt_tree_view.h"
#include "vui/tree_images.h"

using namespace velmora::ui;

namespace {

constexpr LabelStyle kBold{true, std::nullopt};
constexpr LabelStyle kRedBold{true, 0xC80000};

// Appends after the parent's existing children, so the order of calls is the order on screen. The
// style is set separately because it needs the inserted item; the default leaves the label plain.
TreeItem Add(QtTreeView &tree, TreeItem parent, const char *label, int image, LabelStyle style = {}) {
    TreeItem item = tree.Insert(parent, InsertPlace::Last, kNoItem, label, image, 0);
    tree.SetLabelStyle(item, style);
    return item;
}

// Parents are added before their children, since each call needs the parent's item.
void FillSample(QtTreeView &tree) {
    TreeItem solution = Add(tree, kNoItem, "Solution 'Lights' (2 projects)", 0);
    TreeItem project = Add(tree, solution, "Lights", 1, kBold);
    TreeItem app = Add(tree, project, "Traffic", 2, kRedBold);
    Add(tree, app, "TrafficEntry", 4);
    TreeItem running = Add(tree, app, "Running", 3, kRedBold);
    TreeItem green = Add(tree, running, "Green", 8, kRedBold);
    TreeItem handler = Add(tree, green, "EVT_TIMER", 6);
    Add(tree, handler, "Action: OnGreenTimer", 4);
    Add(tree, handler, "-> Yellow", 5);
    Add(tree, running, "Yellow", 3, kBold);
    Add(tree, running, "Red", 3, kBold);
    Add(tree, app, "Traffic.c", 7);
    Add(tree, app, "Traffic.h", 7);
    TreeItem other = Add(tree, project, "Non application(s)", 9);
    Add(tree, other, "main.c", 7);
    Add(tree, solution, "Tools", 1);
    // These are the items that have children, so the picture shows the whole tree and the selected
    // handler is not hidden in a closed branch.
    for (TreeItem item : {solution, project, app, running, green, handler, other})
        tree.Expand(item);
    tree.Select(handler);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // The comma operator prints the message and then makes 1 the exit status.
    if (!folder.mkpath(".")) return std::fprintf(stderr, "cannot make %s\n", argv[1]), 1;

    QtTreeView tree;
    FillSample(tree);
    tree.Widget()->resize(320, 360);
    tree.Widget()->show();
    tree.Widget()->setFocus();
    QApplication::processEvents(); // the layout and the column's width
    QApplication::processEvents(); // the scroll bars that follow it
    QString treeFile = folder.filePath("tree_view.png");
    if (!tree.Widget()->grab().save(treeFile))
        return std::fprintf(stderr, "cannot write %s\n", qPrintable(treeFile)), 1;

    constexpr int kScale = 4, kGap = 8;
    // Each image takes its scaled size plus a gap, and one more gap closes the right edge. If the
    // images were 16 pixels wide, ten of them would need 10 * (64 + 8) + 8 = 728 pixels across and
    // 64 + 16 = 80 down.
    QImage sheet(kTreeImageCount * (kTreeImageSize * kScale + kGap) + kGap,
                 kTreeImageSize * kScale + 2 * kGap, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < kTreeImageCount; ++i)
        painter.drawImage(QRect(kGap + i * (kTreeImageSize * kScale + kGap), kGap, kTreeImageSize * kScale,
                                kTreeImageSize * kScale),
                          TreeImage(i));
    // Painting is ended before the sheet is saved, so the painter is no longer active on the image
    // being written.
    painter.end();
    QString imagesFile = folder.filePath("tree_images.png");
    if (!sheet.save(imagesFile)) return std::fprintf(stderr, "cannot write %s\n", qPrintable(imagesFile)), 1;
    // Reached when both files were written; their paths go to standard output, one per line, while
    // errors go to standard error.
    std::printf("%s\n%s\n", qPrintable(treeFile), qPrintable(imagesFile));
    return 0;
}
