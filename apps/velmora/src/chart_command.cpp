// chart: an application's state chart exported from the control's tree, in the forms the
// chart window saves (text diagram, monochrome bitmap, SVG) and as a PNG image and Mermaid and
// PlantUML state diagram texts.
#include <QBuffer>
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "ramulo/chart/bitmap_export.h"
#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"
#include "ramulo/chart/chart_settings.h"
#include "ramulo/chart/svg_export.h"
#include "ramulo/chart/text_export.h"
#include "ramulo/chart/text_metrics.h"
#include "chart_image.h"
#include "command.h"
#include "diagram_text.h"
#include "messages.h"
#include "solution_place.h"
#include "tree_control.h"

namespace velmora::cli {
namespace {

// Turns "800x600" into a size. Without the option the result is an empty QSize, which DrawChart
// takes as a request for the chart's natural size. Each side must be 1 to 20000, so a size the
// user gave is not mistaken for that empty one.
QSize ParseSize(const std::optional<std::string> &text) {
    if (!text) return {};
    int width = 0, height = 0;
    char separator = 0, extra = 0;
    // The fourth conversion is there to fail: "800x600" fills three fields, while "800x600p" fills
    // four and is refused.
    if (std::sscanf(text->c_str(), "%d%c%d%c", &width, &separator, &height, &extra) != 3 ||
        (separator != 'x' && separator != 'X') || width < 1 || height < 1 || width > 20000 || height > 20000)
        throw UsageError("--size is WIDTHxHEIGHT, for example 800x600");
    return {width, height};
}

// Qt's own notes about its environment (no runtime folder, say) are no product messages.
void QuietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) Report(text.toStdString());
}

// Fonts need the GUI application object; a host without a display draws offscreen.
std::unique_ptr<QGuiApplication> GuiApplication() {
    if (QCoreApplication::instance()) return nullptr;
    // Installed before the application object is built, so that notes from its start are filtered
    // too.
    qInstallMessageHandler(QuietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static and
    // not plain locals.
    static int argc = 1;
    static char name[] = "velmora";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int Write(const std::string &path, const std::string &bytes) {
    if (path == "-") {
        std::cout << bytes << std::flush;
        return kExitDone;
    }
    const std::string error = ::velmora::ramulo::chart::WriteExportFile(path, bytes);
    if (!error.empty()) {
        Report(path + ": " + error);
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace

// Checks the export options first, so that their wrong use is reported before a solution is
// opened, then finds the root to draw and takes the branch of the chosen form. Once a form's bytes
// are made, the result of Write becomes the exit status.
int RunChart(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    static const char *const kForms[] = {"txt", "bmp", "svg", "png", "mermaid", "plantuml"};
    std::string form;
    for (const char *candidate : kForms) {
        if (!args.Value(candidate)) continue;
        if (!form.empty())
            throw UsageError("give one export: --" + form + " and --" + candidate + " exclude each other");
        form = candidate;
    }
    if (form.empty())
        throw UsageError("give one export: --txt, --bmp, --svg, --png, --mermaid or --plantuml");
    // The loop sets form only for an option that has a value, so the optional can be read without
    // another test.
    const std::string path = *args.Value(form);
    const QSize size = ParseSize(args.Value("size"));
    if (args.Value("size") && form != "bmp" && form != "png")
        throw UsageError("--size goes with --bmp and --png");
    if ((form == "bmp" || form == "png") && path == "-")
        throw UsageError("images are written to files, not to -");

    CommandLineUi ui(Confirmation::Mode::Refuse);
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    // What the control said while it read the files (a broken application, say).
    session->ReportPane();
    ::velmora::ramulo::Node root = ::velmora::ramulo::kNoNode;
    try {
        root = control.Application(args.Required("app"));
        // The state found takes the application's place as root, so the forms below start from it
        // instead of the whole application.
        if (const auto state = args.Value("state")) root = control.State(root, *state);
    } catch (const NotInTree &missing) {
        Report(missing.what());
        return kExitFailed;
    }
    const ::velmora::ramulo::StateTree &tree = control.Tree();
    // The text diagram is made from the tree itself; the other forms share the model built below.
    if (form == "txt") return Write(path, ::velmora::ramulo::chart::TextDiagram(tree, root));

    const ::velmora::ramulo::chart::ChartModel model =
        ::velmora::ramulo::chart::ChartModel::Build(tree, root);
    const int maxLevel = ::velmora::ramulo::chart::ChartMaxLevel();
    if (form == "mermaid") return Write(path, StateDiagramText(model, DiagramDialect::Mermaid));
    if (form == "plantuml") return Write(path, StateDiagramText(model, DiagramDialect::PlantUml));
    if (form == "svg") {
        // The same metrics serve the layout and the drawing, so both work from the same text
        // sizes. This branch returns before GuiApplication is called.
        const ::velmora::ramulo::chart::MonospaceMetrics metrics;
        ::velmora::ramulo::chart::ChartLayout layout(maxLevel);
        layout.Update(model, metrics);
        ::velmora::ramulo::chart::SvgOptions options;
        options.marked = model.CurrentStates();
        return Write(path, ::velmora::ramulo::chart::ChartSvg(model, layout, metrics, options));
    }

    // Kept in a variable so that it lives while DrawChart uses fonts; an unused result would be
    // destroyed at once. It is null when an application object exists already.
    const auto application = GuiApplication();
    const QImage image = DrawChart(model, maxLevel, size);
    if (form == "png") {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            Report("the chart could not be encoded as PNG");
            return kExitFailed;
        }
        return Write(path, bytes.toStdString());
    }
    // The row length in bytes goes along because QImage pads rows to a multiple of four: at a
    // width of 101 pixels, 303 bytes of colour take 304. constBits points into image, which must
    // outlive the encoding.
    const ::velmora::ramulo::chart::RgbPixels pixels{
        image.width(), image.height(), static_cast<int>(image.bytesPerLine()), image.constBits()};
    const std::vector<std::uint8_t> bitmap = ::velmora::ramulo::chart::EncodeMonochromeBitmap(pixels);
    return Write(path, std::string(bitmap.begin(), bitmap.end()));
}

} // namespace velmora::cli
