/*
 * Generates C sources from index numbers alone, so the same shape gives the same text on every
 * run. GenerateSolution makes a folder per project and shares the applications and plain files out
 * among them. The two write functions build each text in memory and pass it to Writer::File, which
 * puts it on disk and adds its path, bytes and lines to the solution that is returned.
 */
#include "generated_solution.h"

#include <fstream>
#include <sstream>

namespace {

struct Writer {
    GeneratedSolution &solution;
    void File(const std::string &project, const std::filesystem::path &path, const std::string &text) {
        // Binary mode keeps newlines as they are, so the size added below matches the file on
        // disk.
        std::ofstream(path, std::ios::binary) << text;
        solution.files[project].push_back(path.string());
        solution.bytes += text.size();
        for (char c : text)
            solution.lines += c == '\n';
    }
};

std::string Numbered(std::string_view prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}
std::string State(int i) {
    return Numbered("S", i);
}

// States nest four deep: S1..S7 under the application, each later one under an earlier state.
std::string ParentOf(int i) {
    // Integer division picks the parent: S8 to S15 go under S1, and S49 goes under S6.
    return i < 8 ? "0" : State(i / 8);
}

// State 0 is the application itself, so 50 states means the application and S1 to S49. At least
// two are needed, since the tree names S1 as the application's first child in any case.
void WriteApplication(Writer &out, const std::string &project, const std::filesystem::path &dir,
                      const std::string &app, int states) {
    std::ostringstream h, c;
    h << "/*\nFILE:" << app << ".h\nNOTE: generated\n*/\n\n#ifndef " << app << "_H\n#define " << app
      << "_H\n\n#include \"sme.h\"\n\nSME_BEGIN_STATE_DECLARE(" << app << ")\n\t/*{{SME_STATE_DECLARE(" << app
      << ")*/\n\tSME_STATE_DECLARE(" << app << ")\n";
    for (int i = 1; i < states; ++i)
        h << "\tSME_STATE_DECLARE(" << State(i) << ")\n";
    h << "\tSME_MAX_STATE(" << app
      << ")\n\t/*}}SME_STATE_DECLARE*/\nSME_END_STATE_DECLARE\n\n/*{{SME_BEGIN_EVENT_HANDLER(" << app
      << ")*/\n";
    for (int i = 0; i < states; ++i)
        h << "int " << app << "_Enter" << i << "(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n";
    h << "/*}}SME_END_EVENT_HANDLER*/\n\n#endif\n";

    c << "#include \"sme.h\"\n#include \"" << app << ".h\"\n\n";
    for (int i = 0; i < states; ++i) {
        std::string name = i == 0 ? app : State(i);
        // EV_NEXT leads through the states in turn and wraps to S1, not to the application: of 50
        // states, S48 goes to S49 and S49 to S1.
        c << "SME_BEGIN_STATE_DEF(" << app << "," << name << ")\n\t/*{{SME_STATE_DEF(" << app << "," << name
          << ")*/\n\tSME_STATE_ENTRY_FUNC(" << app << "_Enter" << i << ")\n\tSME_STATE_EXIT_FUNC(NULL)\n"
          << "\tSME_ON_EVENT(EV_NEXT," << app << "_Enter" << i << ","
          << State((i + 1) % states == 0 ? 1 : (i + 1) % states)
          << ")\n\tSME_ON_EVENT(EV_TICK,NULL,SME_INTERNAL_TRAN)\n\t/*}}SME_STATE_DEF*/"
             "\nSME_END_STATE_DEF\n\n";
    }
    c << "/*{{SME_STATE_RAMULO_SEPARATOR}}*/\n\nSME_BEGIN_STATE_TREE_DEF(" << app
      << ")\n\t/*{{SME_STATE_TREE_DEF(" << app << ")*/\n\tSME_STATE(" << app << "," << app
      << ",SME_INVALID_STATE," << State(1) << ")\n";
    for (int i = 1; i < states; ++i) {
        // The inverse of ParentOf: the first child of Si is S(i * 8). Of 50 states, S6 has S48,
        // while S7 would need S56 and gets -1.
        bool hasChildren = i * 8 < states;
        c << "\tSME_STATE(" << app << "," << State(i) << "," << ParentOf(i) << ","
          << (hasChildren ? State(i * 8) : std::string("-1")) << ")\n";
    }
    c << "\t/*}}SME_STATE_TREE_DEF*/\nSME_END_STATE_TREE_DEF\n\n/*{{SME_DEC_IMP_SEPARATOR}}*/"
         "\n\nSME_APPLICATION_DEF("
      << app << ", \"" << app << "\")\n\n";
    for (int i = 0; i < states; ++i)
        c << "int " << app << "_Enter" << i
          << "(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)\n{\n\treturn 0;\n}\n\n";
    out.File(project, dir / (app + ".h"), h.str());
    out.File(project, dir / (app + ".c"), c.str());
}

// About `lines` lines: a heading comment, a multi-line macro, a struct and functions of
// fourteen lines with comments and a string holding a brace.
void WritePlainFile(Writer &out, const std::string &project, const std::filesystem::path &path, int index,
                    int lines) {
    std::ostringstream c;
    c << "/* plain file " << index
      << " */\n#include <stdio.h>\n\n#define CLAMP(v, lo, hi) \\\n\t((v) < (lo) ? (lo) : \\\n\t"
         "((v) > (hi) ? (hi) : (v)))\n\nstruct record_"
      << index << "\n{\n\tint id;\n\tconst char *name;\n};\n\n";
    // A running estimate that decides how much still fits; the solution's line total is counted
    // from the finished text. For 300 lines, 20 functions bring it to 294 and six blank lines fill
    // the rest.
    int written = 14;
    for (int f = 0; written + 14 <= lines; ++f, written += 14) {
        c << "/* Computes step " << f << ". */\nstatic int step_" << index << "_" << f
          << "(int value, const char *label)\n{\n"
          << "\tint total = 0; // running sum\n\tfor (int i = 0; i < value; ++i) {\n\t\ttotal += CLAMP(i, 0, "
             "9);\n\t}\n"
          << "\tif (label) {\n\t\tprintf(\"%s {%d}\\n\", label, total);\n\t}\n\treturn total;\n}\n\n";
    }
    for (; written < lines; ++written)
        c << "\n";
    out.File(project, path, c.str());
}

} // namespace

GeneratedSolution GenerateSolution(const std::filesystem::path &root, const SolutionShape &shape) {
    GeneratedSolution solution;
    solution.root = root;
    // Deletes everything already under root, so root must be a folder kept for this purpose.
    std::filesystem::remove_all(root);
    Writer out{solution};
    int app = 0, plain = 0;
    for (int p = 0; p < shape.projects; ++p) {
        std::string project = Numbered("Project", p);
        solution.projects.push_back(project);
        std::filesystem::path dir = root / project;
        std::filesystem::create_directories(dir);
        // Cumulative bounds spread a remainder and end exactly at the total: 10 applications over
        // 3 projects stop at 3, 6 and 10. app runs on across projects, which keeps the names
        // unique.
        for (int end = (p + 1) * shape.applications / shape.projects; app < end; ++app)
            WriteApplication(out, project, dir, Numbered("App", app), shape.statesPerApplication);
        for (int end = (p + 1) * shape.plainFiles / shape.projects; plain < end; ++plain)
            WritePlainFile(out, project, dir / (Numbered("plain", plain) + ".c"), plain,
                           shape.linesPerPlainFile);
    }
    return solution;
}
