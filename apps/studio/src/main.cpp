// velmora-studio [SOLUTION-FILE | FOLDER]: the IDE. A folder of C and C++ sources becomes a
// solution (or opens the one made from it before); without an argument the last solution opens,
// else the window starts empty.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "studio/studio_window.h"

int main(int argc, char **argv) {
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        std::fprintf(argc > 2 ? stderr : stdout, "usage: velmora-studio [SOLUTION-FILE | FOLDER]\n");
        return argc > 2 ? 2 : 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velmora Studio");
    velmora::studio::StudioOptions options;
    if (argc == 2) options.open = argv[1];
    velmora::studio::StudioWindow window(std::move(options));
    window.show();
    window.Start();
    return QApplication::exec();
}
