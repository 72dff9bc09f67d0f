// Renders the add-in's windows on a small fixture solution to PNG files:
//   lumbrix_screenshot OUTPUT_FOLDER
// the Code Line Calculator after its count (calculator.png), the settings dialog
// (settings.png) and the about box (about.png). For review and the docs; nothing compares
// these pictures pixel by pixel.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <fstream>

#include "ide/ide.h"
#include "lumbrix/linecount_view/calculator_dialog.h"
#include "lumbrix/linecount/count_plan.h"
#include "lumbrix/services/ide_services.h"
#include "lumbrix/settings_view/settings_dialog_view.h"
#include "lumbrix/shell/about_box_view.h"
#include "vui/qt_ui.h"

using namespace velmora;

namespace {

// Builds a small solution in a temporary folder, shows each window on it and saves a picture of
// the window. The three pictures are made in turn, and the first failure skips the rest and makes
// the exit status 1. CalculatorShot has to wait for the count and then for the list before saving,
// while the other two windows are saved as soon as they are shown. Error messages are dropped, so
// none can hold up the run.
class NoMessages : public lumbrix::UserMessages {
  public:
    void ShowError(std::string_view, std::string_view) override {}
};

// Makes the parent folders first, since opening a stream does not create them. Binary mode keeps
// each "\n" as one byte, and the full path is returned for AddFile.
std::string WriteFile(const QDir &root, const std::string &name, const std::string &text) {
    const std::string path = root.filePath(QString::fromStdString(name)).toStdString();
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Lines(const std::string &line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// "Lights": the project Crossing with four sources and one listed file that is gone from the
// disk, and the project Tools without files.
void MakeSolution(ide::Ide &ide, const QDir &root) {
    ide.GetSolution().Create(root.filePath("Lights.vmsln").toStdString());
    QDir().mkpath(root.filePath("Crossing"));
    QDir().mkpath(root.filePath("Tools"));
    ide::Project &crossing =
        ide.GetSolution().AddNewProject("Crossing", root.filePath("Crossing/Crossing.vmproj").toStdString());
    auto *items = crossing.Object();
    items->AddFilter("Headers")->AddFile(
        WriteFile(root, "Crossing/Lamp.h",
                  "#ifndef LAMP_H\n#define LAMP_H\n/* a lamp */\nvoid LampOn(void);\n#endif\n"));
    items->AddFile(WriteFile(root, "Crossing/main.c",
                             "// the crossing's start\n#include \"Lamp.h\"\n\nint main(void)\n{\n"
                             "    LampOn(); // green first\n    return 0;\n}\n"));
    // Comes to 49 lines: two of comment and one blank, 12 with code and a comment, 4 blank and 30
    // of code.
    items->AddFile(
        WriteFile(root, "Crossing/Traffic.c",
                  "/* Traffic: the state machine of the lights.\n   Generated regions follow. */\n\n" +
                      Lines("static int state; /* current */\n", 12) + Lines("\n", 4) +
                      Lines("void Step(void) { state++; }\n", 30)));
    // Five comment lines and 20 lines of code, 25 in all.
    items->AddFile(
        WriteFile(root, "Crossing/Lamp.c", Lines("// lamp driver\n", 5) + Lines("int lamp;\n", 20)));
    // Only the path is listed and nothing is written, which makes this the file missing from the
    // disk.
    items->AddFile(root.filePath("Crossing/Removed.c").toStdString());
    ide.GetSolution().AddNewProject("Tools", root.filePath("Tools/Tools.vmproj").toStdString());
    ide.GetSolution().GetSolutionBuild().SetStartupProject(&crossing);
}

bool Save(QWidget &window, const QDir &folder, const char *name) {
    window.show();
    // Handling the events of showing can post new ones, such as for layout, so a second round runs
    // before the picture is taken.
    QApplication::processEvents();
    QApplication::processEvents();
    const QString file = folder.filePath(name);
    if (!window.grab().save(file)) return std::fprintf(stderr, "cannot write %s\n", qPrintable(file)), false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

bool CalculatorShot(const QDir &out, const QDir &root) {
    // The IDE, services and prompts are declared before the dialog that works with them, so they
    // are destroyed after it.
    ide::Ide ide;
    MakeSolution(ide, root);
    NoMessages messages;
    lumbrix::IdeServices services(ide, messages);
    ui::QtUi prompts(nullptr, [](const std::string &) { return false; });
    lumbrix::linecount::CalculatorDialog dialog(lumbrix::linecount::PlanFromIde(services), prompts);
    dialog.Model().Dialog().Start();
    // The count being finished does not mean the list shows it. The row total is taken from the
    // calculator once it has ended, and events are then handled until the list has that many
    // top-level rows. WaitForMoreEvents sleeps between events instead of spinning.
    dialog.Model().Calculator().WaitUntilFinished();
    const std::size_t rows = dialog.Model().Calculator().Rows().size();
    while (static_cast<std::size_t>(dialog.List()->topLevelItemCount()) < rows)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool saved = Save(dialog, out, "calculator.png");
    dialog.close();
    return saved;
}

bool SettingsShot(const QDir &out, const QDir &root) {
    // Nothing here writes a Lumbrix.ini into the temporary folder, so the picture does not depend
    // on the settings of whoever runs the tool.
    lumbrix::ProcessSettings settings{lumbrix::IniFile(root.filePath("Lumbrix.ini").toStdString())};
    lumbrix::SettingsDialogModel model(settings, [](auto, const std::string &) {});
    lumbrix::SettingsDialogView view(model);
    return Save(view, out, "settings.png");
}

} // namespace

int main(int argc, char **argv) {
    // Qt needs the application object before any widget is made, so it comes ahead of the about
    // box and the dialogs.
    QApplication app(argc, argv);
    QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (!out.mkpath(".")) return std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path())), 1;
    // The folder and the solution in it are removed when main returns; the pictures go to the
    // output folder and stay.
    QTemporaryDir fixture;
    if (!fixture.isValid()) return std::fprintf(stderr, "cannot make a temporary folder\n"), 1;
    QDir root(fixture.path());
    lumbrix::AboutBoxView about;
    const bool ok = CalculatorShot(out, root) && SettingsShot(out, root) && Save(about, out, "about.png");
    return ok ? 0 : 1;
}
