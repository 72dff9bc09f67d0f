/*
 * Reads a source file line by line and turns its marked sections into a tree of applications,
 * states and handlers, and its function definitions into function nodes. ScanLines gives each raw
 * line to the section reader first and then, joined with the lines held back before it, to the
 * declaration parser, which fills the record's tags. FinishFile hangs those tags under the
 * application whose section closed last, or under the other files, and on a syntax error
 * ReportError deletes the half-read node instead. A build inserts nodes afresh, while a rescan
 * finds the old ones, marks them NF_SEEN and sweeps afterwards. One FileScan holds the state of a
 * pass; attachNode_, set when a section closes, must be reset before the first line and read only
 * after the last.
 */
#include "scanner.h"

#include <algorithm>
#include <unordered_map>

#include "declaration_parser.h"
#include "node_labels.h"
#include "source_text.h"

namespace ramulo {
namespace {

// Markers are compared with trimmed lines: the complete ones by equality, those that end in "(" as
// prefixes, because names follow them.
constexpr std::string_view kEventIdListOpen = "/*{{SME_EVENT_ID_LIST_DECLARE*/";
constexpr std::string_view kEventIdListClose = "/*}}SME_EVENT_ID_LIST_DECLARE*/";
constexpr std::string_view kTreeDefHead = "/*{{SME_STATE_TREE_DEF(";
constexpr std::string_view kTreeDefTail = "/*}}SME_STATE_TREE_DEF*/";
constexpr std::string_view kDeclareHead = "/*{{SME_STATE_DECLARE(";
constexpr std::string_view kDeclareTail = "/*}}SME_STATE_DECLARE*/";
constexpr std::string_view kStateDefHead = "/*{{SME_STATE_DEF(";
constexpr std::string_view kStateDefTail = "/*}}SME_STATE_DEF*/";
constexpr std::string_view kEntryMacro = "SME_STATE_ENTRY_FUNC(";
constexpr std::string_view kExitMacro = "SME_STATE_EXIT_FUNC(";
constexpr std::string_view kEventMacro = "SME_ON_EVENT(";
// This is the spelling NormalizeDeclaration gives a parameter list, with the stars drawn to the
// types and no blank after the comma; a change there has to be repeated here.
constexpr std::string_view kStateFunctionTypes = "(struct SME_APP_T*,struct SME_EVENT_T*)";

bool holdsBlank(std::string_view text) { return text.find_first_of(" \t") != std::string_view::npos; }
// A substring test, so a cast or other text around the constant still counts as no state.
bool isNoState(std::string_view value) {
  return value.find("SME_INVALID_STATE") != std::string_view::npos || value.find("-1") != std::string_view::npos;
}
// A field of a macro line: trimmed, not empty, without blank or tab.
bool isField(std::string_view value) { return !value.empty() && !holdsBlank(value); }

// The text between a macro's "NAME(" and its last ")", when the line has that form.
std::optional<std::string_view> macroArgument(std::string_view line, std::string_view macro) {
  if (!line.starts_with(macro) || !line.ends_with(')') || line.size() < macro.size() + 1) return std::nullopt;
  // The length leaves out the macro head and the closing parenthesis: "SME_ON_EVENT(a, f, b)"
  // yields "a, f, b".
  return Trim(line.substr(macro.size(), line.size() - macro.size() - 1));
}

}  // namespace

// The state of one pass over one file. text and record are borrowed and must outlive the scan;
// trimmed and the keys of definitionHeaders are views into the lines of text.
struct Scanner::FileScan {
  ScanMode mode = ScanMode::Build;
  bool refreshSections = false;  // the sections update the refresh item (an application) in place
  Node refreshItem = kNoNode;
  Node project = kNoNode;
  int projectIndex = 0;
  const SourceText* text = nullptr;
  SourceFileRecord* record = nullptr;

  // SS_NONE and SS_COMPLETE mean outside a section, the two SS_IN values inside one; any other
  // value is an error that has stopped the loop.
  SectionStatus status = SS_NONE;
  // The front is the application, followed by the rows in file order. Rows are not popped while
  // the section is open, so any earlier row can still be named as a parent.
  std::vector<Node> stack;
  // Default children named by the rows read so far; a state is recognised as a default only if the
  // row naming it comes before its own.
  std::vector<std::string> defaultNames;
  std::uint32_t lineCounter = 0;
  // Raw lines the host reported as continuing, kept until the line that ends them.
  std::string pending;
  DeclarationParser parser;
  int stopResult = 1;  // what ParseSectionLine returned when it stopped the loop

  // The file's lines trimmed, and where each state definition header first stands: looking a
  // state's block up reads the same lines as reading the file from its start would.
  std::vector<std::string_view> trimmed;
  std::unordered_map<std::string_view, std::size_t> definitionHeaders;
  bool headersIndexed = false;

  std::string_view fileName() const { return text->fileName(); }
  const std::string& fullPath() const { return text->fullPath(); }
};

Node Scanner::FindApplication(Node projectNode, std::string_view name) const {
  return tree_.FindChild(projectNode, NF_APPLICATION, name);
}

// With reuse, a child of the same kind and label is kept together with its subtree, and found or
// new the node carries NF_SEEN. Without reuse a node is inserted even when an equal one exists.
Node Scanner::ReuseOrInsert(FileScan&, bool reuse, Node parent, std::uint32_t kind, std::string_view label, int image,
                            std::uint32_t flags, InsertPlace place) {
  if (reuse) {
    if (Node existing = tree_.FindChild(parent, kind, label); existing != kNoNode) {
      tree_.AddFlags(existing, NF_SEEN);
      return existing;
    }
    flags |= NF_SEEN;
  }
  return tree_.Insert(parent, place, label, image, flags);
}

void Scanner::ScanFileBuild(int projectIndex, Node projectNode, SourceFileRecord& file) {
  std::optional<SourceText> text = SourceText::Load(file.path);
  if (!text) {
    host_.OutPutStringToPane("Failure in create tag db: open a file");
    host_.OutPutStringToPane(file.path + "\t\terror: unexpected failure to open this file");
    // The record is picked by address, so another one with the same path stays. After this call
    // file is dangling, hence the message that needs its path comes first, and a caller walking
    // the list must have stepped past the record.
    records_.projects[projectIndex].files.remove_if([&file](const SourceFileRecord& r) { return &r == &file; });
    return;
  }
  ScanTextBuild(projectIndex, projectNode, file, *text);
}

// refreshSections keeps its default, false, so that the sections insert nodes instead of updating
// an existing item.
void Scanner::ScanTextBuild(int projectIndex, Node projectNode, SourceFileRecord& file, const SourceText& text) {
  tree_.Select(projectNode);
  FileScan scan;
  scan.mode = ScanMode::Build;
  scan.project = projectNode;
  scan.projectIndex = projectIndex;
  scan.text = &text;
  scan.record = &file;
  ScanLines(scan);
  FinishFile(scan);
}

// When the file cannot be loaded, this returns before the tree or the records are touched.
bool Scanner::RescanFile(Node item, Node projectNode, std::string_view path) {
  std::optional<SourceText> text = SourceText::Load(std::string(path));
  if (!text) return false;
  return RescanText(item, projectNode, *text);
}

// What the file contributed earlier is cleared first, then read again, then swept. The order
// matters: the sweep relies on the marks set during the scan and on the paths the sections have
// just written.
bool Scanner::RescanText(Node item, Node projectNode, const SourceText& text) {
  int projectIndex = records_.ProjectIndex(ProjectNameOf(tree_.Label(projectNode)));
  if (projectIndex < 0) return false;
  const std::string& path = text.fullPath();

  // After this the list holds markers of this one file only, so ChooseEventIdFile cannot pair them
  // with those of an earlier scan.
  records_.eventIdMarkerFiles.clear();
  SourceFileRecord* record = records_.FindFile(projectIndex, path);
  if (!record) {  // a file the last full scan did not know: it gets a record of its own
    records_.projects[projectIndex].files.push_front(SourceFileRecord{std::string(path), {}});
    record = &records_.projects[projectIndex].files.front();
  }
  // The parser only adds to the front of the tags; without this each rescan would list the
  // functions once more.
  record->tags.clear();
  bool isApplication = tree_.Is(item, NF_APPLICATION);
  // Only the path that names this file is cleared, and its section sets it again if it is still
  // there. Whether headerPath came back is what tells SweepAfterRescan that this file is the
  // header.
  if (isApplication)
    if (AppRecord* app = records_.FindApp(projectIndex, tree_.Label(item))) {
      if (EqualsNoCase(app->headerPath, path)) app->headerPath.clear();
      if (EqualsNoCase(app->sourcePath, path)) app->sourcePath.clear();
    }

  tree_.Select(projectNode);
  FileScan scan;
  scan.mode = ScanMode::Refresh;
  // An item that is no application goes through the sections as in a build, yet AttachFunctions
  // still reuses its nodes, since that goes by the mode.
  scan.refreshSections = isApplication;
  scan.refreshItem = item;
  scan.project = projectNode;
  scan.projectIndex = projectIndex;
  scan.text = &text;
  scan.record = record;
  ScanLines(scan);
  FinishFile(scan);

  bool failed = scan.status != SS_NONE && scan.status != SS_COMPLETE;
  // The previous choice is kept unless this very file supplied it; then the file must prove itself
  // again by its markers.
  ChooseEventIdFile(!EqualsNoCase(path, records_.eventIdFilePath));
  // A scan that stopped early has confirmed only part of the nodes, and a sweep would take the
  // rest for removed.
  if (!failed) SweepAfterRescan(scan);
  // Confirmation marks mean something only while a file is read again; none may outlive it,
  // also on nodes the file put outside the swept subtree.
  tree_.ClearSeen(projectNode);
  // A failed scan is passed on as a failure only for an application; for any other item the result
  // stays true.
  return !(failed && isApplication);
}

// Runs the loop until the text ends or the section reader returns less than 1. Tags collected
// before a stop remain in the record, but FinishFile then attaches none of them.
SectionStatus Scanner::ScanLines(FileScan& scan) {
  attachNode_ = kNoNode;
  const std::vector<std::string>& lines = scan.text->lines();
  scan.trimmed.reserve(lines.size());
  for (const std::string& line : lines) scan.trimmed.push_back(Trim(line));

  std::string joined;
  for (const std::string& raw : lines) {
    // The section markers are comments themselves, so the raw line is examined here before comment
    // handling, also when it will be held back in pending.
    int result = ParseSectionLine(scan, raw);
    if (result < 1) {
      if (scan.mode == ScanMode::Build) host_.OutPutStringToPane("Fail in building a state tree");
      scan.stopResult = result;
      break;
    }
    std::uint32_t before = scan.lineCounter;
    int continues = host_.ParseCommentState(raw, 0, nullptr, &scan.lineCounter);
    if (scan.lineCounter == before) {  // no host answered: count the line, take it as complete
      ++scan.lineCounter;
      continues = 0;
    }
    if (continues == 1) {
      scan.pending += raw;
      continue;
    }
    std::string_view line = raw;
    if (!scan.pending.empty()) {
      // joined owns the characters that line views from here on, so it has to outlive the parser
      // call. A moved-from string has no defined content, which is why pending is cleared
      // explicitly.
      joined = std::move(scan.pending);
      joined += raw;
      scan.pending.clear();
      line = joined;
    }
    line = Trim(line);
    if (!line.empty()) scan.parser.ParseDeclarationLine(line, scan.lineCounter, scan.record->tags);
  }
  return scan.status;
}

// Returns 1 to go on and 0 to stop with the reason in status; a negative value stops too and is
// the negated number of the faulty line in a state definition.
int Scanner::ParseSectionLine(FileScan& scan, std::string_view rawLine) {
  std::string_view line = Trim(rawLine);
  if (line.empty()) return 1;
  // The opening and the closing marker each add the path, so a file holding both leaves two equal
  // neighbours in the list.
  if (line == kEventIdListOpen || line == kEventIdListClose) records_.eventIdMarkerFiles.push_back(scan.fullPath());
  if (line == kTreeDefTail && scan.status != SS_IN_TREE_DEF) {
    scan.status = SS_TREE_TAIL_ONLY;
    return 0;
  }
  // Inside a declaration only its two macros, blank lines and the tail are accepted. The tail
  // outside one is an error even after an earlier section has closed properly.
  if (line == kDeclareTail || scan.status == SS_IN_DECLARE) {
    if (scan.status != SS_IN_DECLARE) {
      scan.status = SS_DECLARE_TAIL_ONLY;
      return 0;
    }
    if (line == kDeclareTail) {
      scan.status = SS_COMPLETE;
      attachNode_ = scan.stack.empty() ? kNoNode : scan.stack.front();
      scan.stack.clear();
      return 1;
    }
    if (!line.starts_with("SME_STATE_DECLARE(") && !line.starts_with("SME_MAX_STATE(")) {
      scan.status = SS_ILLEGAL;
      return 0;
    }
    return 1;
  }
  // SS_COMPLETE is accepted like SS_NONE, so one file may hold several sections one after another.
  if (scan.status == SS_NONE || scan.status == SS_COMPLETE) return OpenSection(scan, line);
  if (scan.status == SS_IN_TREE_DEF) return ReadTreeLine(scan, line);
  return 1;
}

int Scanner::OpenSection(FileScan& scan, std::string_view line) {
  bool treeHeader = line.starts_with(kTreeDefHead);
  bool declareHeader = line.starts_with(kDeclareHead);
  if (!treeHeader && !declareHeader) return 1;  // code outside the sections
  auto illegal = [&scan] {
    scan.status = SS_ILLEGAL;
    return 0;
  };
  std::size_t commentEnd = line.find("*/");
  if (commentEnd == std::string_view::npos || commentEnd + 2 != line.size()) return illegal();
  std::string rest = RemoveAll(line, "*/").substr(treeHeader ? kTreeDefHead.size() : kDeclareHead.size());
  std::size_t close = rest.find(')');
  if (close == std::string::npos || close + 1 != rest.size()) return illegal();
  std::string app = RemoveAll(rest, ")");
  if (holdsBlank(app)) return illegal();

  if (declareHeader) {
    if (scan.refreshSections) {
      if (Node header = tree_.FirstChildOfKind(scan.refreshItem, NF_APP_HEADER); header != kNoNode) {
        if (tree_.Label(header) != scan.fileName()) tree_.SetLabel(header, scan.fileName());
        tree_.AddFlags(header, NF_SEEN);
      }
      scan.stack.push_back(scan.refreshItem);
    } else {
      Node appNode = FindApplication(scan.project, app);
      // Header and source may be scanned in either order: the first one inserts the application,
      // the other finds it by its label.
      if (appNode == kNoNode) appNode = tree_.Insert(scan.project, InsertPlace::Sorted, app, IMG_APPLICATION, NF_APPLICATION);
      scan.stack.push_back(appNode);
      tree_.Insert(appNode, InsertPlace::Last, scan.fileName(), IMG_FILE, NF_APP_HEADER);
    }
    records_.AppFor(scan.projectIndex, app).headerPath = scan.fullPath();
    scan.status = SS_IN_DECLARE;
    return 1;
  }
  // A known application goes on the stack before its rows, so that an error in the first row
  // already finds it at the front; its own row pushes it a second time. An unknown one gets there
  // with its own row.
  if (Node appNode = FindApplication(scan.project, app); appNode != kNoNode) scan.stack.push_back(appNode);
  records_.AppFor(scan.projectIndex, app).sourcePath = scan.fullPath();
  scan.status = SS_IN_TREE_DEF;
  return 1;
}

// Reads a row of application, state, parent and default child. After "SME_STATE(Player, Player,
// -1, Idle)", the row "SME_STATE(Player, Idle, 0, -1)" puts Idle right under the application as
// its default, and "SME_STATE(Player, Deep, Idle, -1)" puts Deep under Idle.
int Scanner::ReadTreeLine(FileScan& scan, std::string_view line) {
  if (line == kTreeDefTail) {
    scan.status = SS_COMPLETE;
    // A definition without rows leaves the stack empty: then no application closed.
    attachNode_ = scan.stack.empty() ? kNoNode : scan.stack.front();
    scan.stack.clear();
    scan.defaultNames.clear();
    return 1;
  }
  auto illegal = [&scan] {
    scan.status = SS_ILLEGAL;
    return 0;
  };
  if (!line.starts_with("SME_STATE")) return illegal();
  std::string rest(Trim(RemoveAll(line, "SME_STATE")));
  if (!rest.starts_with('(') || !rest.ends_with(')')) return illegal();
  rest = RemoveAll(RemoveAll(rest, "("), ")");
  std::vector<std::string_view> fields;
  for (std::string_view remaining = rest;;) {
    std::size_t comma = remaining.find(',');
    // The fields are views into rest, which must not change from here to the end of the method.
    fields.push_back(Trim(remaining.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    remaining.remove_prefix(comma + 1);
  }
  if (fields.size() != 4) return illegal();
  for (std::string_view field : fields)
    if (holdsBlank(field)) return illegal();
  std::string_view app = fields[0], state = fields[1], parent = fields[2], defaultChild = fields[3];
  bool hasDefault = !isNoState(defaultChild);
  if (hasDefault) scan.defaultNames.emplace_back(defaultChild);

  Node node = kNoNode;
  if (isNoState(parent)) {  // the application's own row
    if (scan.refreshSections) {
      node = scan.refreshItem;
      if (tree_.Label(node) != state) tree_.SetLabel(node, state);
      if (Node source = tree_.FirstChildOfKind(node, NF_APP_SOURCE); source != kNoNode) {
        if (tree_.Label(source) != scan.fileName()) tree_.SetLabel(source, scan.fileName());
        tree_.AddFlags(source, NF_SEEN);
      } else {  // an application so far known from its header only
        tree_.Insert(node, InsertPlace::Last, scan.fileName(), IMG_FILE, NF_APP_SOURCE | NF_SEEN);
      }
      tree_.SetFlags(node, NF_APPLICATION | NF_SEEN | (hasDefault ? NF_HAS_DEFAULT : 0));
    } else {
      node = FindApplication(scan.project, state);
      if (node == kNoNode)
        node = tree_.Insert(scan.project, InsertPlace::Sorted, state, IMG_APPLICATION,
                            NF_APPLICATION | (hasDefault ? NF_HAS_DEFAULT : 0));
      else if (hasDefault)
        tree_.SetFlags(node, NF_APPLICATION | NF_HAS_DEFAULT);
    }
    scan.stack.push_back(node);
    if (!scan.refreshSections) tree_.Insert(node, InsertPlace::Last, scan.fileName(), IMG_FILE, NF_APP_SOURCE);
  } else {
    bool isDefault = std::find(scan.defaultNames.begin(), scan.defaultNames.end(), state) != scan.defaultNames.end();
    std::string label = StateLabel(state, isDefault);
    std::uint32_t flags = NF_STATE | (isDefault ? NF_DEFAULT : 0) | (hasDefault ? NF_HAS_DEFAULT : 0);
    Node parentNode = kNoNode;
    if (parent == "0") {
      if (!scan.stack.empty()) parentNode = scan.stack.front();
    } else {
      // Searches from the newest row down to index 1, so that of equal names the latest wins; the
      // front is reached only by parent "0". With three entries it looks at 2, then 1. The default
      // mark is cut from the labels because rows name the bare state.
      for (std::size_t i = scan.stack.size(); i-- > 1;)
        if (LabelWithoutDefault(tree_.Label(scan.stack[i])) == parent) {
          parentNode = scan.stack[i];
          break;
        }
    }
    // A parent has to stand in an earlier row.
    if (parentNode == kNoNode) return illegal();
    node = ReuseOrInsert(scan, scan.refreshSections, parentNode, NF_STATE, label, IMG_STATE, flags, InsertPlace::Last);
    scan.stack.push_back(node);
  }

  // The application's own row needs a definition block too, here under its name twice, as in
  // "(Player,Player)".
  int result = ReadStateDefinition(scan, node, app, state);
  if (result > 0) return 1;
  if (result == 0) {
    // The message is already written; this status lets ReportError delete the node without a
    // second one.
    scan.status = SS_REPORTED;
    return 0;
  }
  scan.status = SS_ILLEGAL;
  return result;
}

// Finds the state's block anywhere in the file, before or after the tree, and adds its functions
// and handlers to item. Returns 1 at the tail, 0 after reporting a block that is absent or
// unclosed, and the negated line number for a line it cannot read.
int Scanner::ReadStateDefinition(FileScan& scan, Node item, std::string_view app, std::string_view state) {
  std::string header = std::string(kStateDefHead) + std::string(app) + "," + std::string(state) + ")*/";
  // The index is built at the first lookup and serves the later rows; try_emplace keeps the first
  // of several equal headers.
  if (!scan.headersIndexed) {
    for (std::size_t i = 0; i < scan.trimmed.size(); ++i)
      if (scan.trimmed[i].starts_with(kStateDefHead)) scan.definitionHeaders.try_emplace(scan.trimmed[i], i);
    scan.headersIndexed = true;
  }
  auto found = scan.definitionHeaders.find(header);
  if (found == scan.definitionHeaders.end()) {
    host_.OutPutStringToPane(scan.fullPath() + ":\terror: unexpected composition in macro " + header);
    return 0;
  }
  for (std::size_t i = found->second + 1; i < scan.trimmed.size(); ++i) {
    std::string_view line = scan.trimmed[i];
    if (line.empty()) continue;
    // Indexes start at 0 and reported lines at 1; the cap lets the number fit an int and be
    // negated.
    int lineNumber = static_cast<int>(std::min<std::size_t>(i + 1, INT32_MAX));
    if (line == kStateDefTail) return 1;
    if (auto entry = macroArgument(line, kEntryMacro)) {
      if (!isField(*entry)) return -lineNumber;
      AddEntryExit(scan, item, kEntryPrefix, *entry);
    } else if (auto exit = macroArgument(line, kExitMacro)) {
      if (!isField(*exit)) return -lineNumber;
      AddEntryExit(scan, item, kExitPrefix, *exit);
    } else if (auto event = macroArgument(line, kEventMacro)) {
      // The first and the last comma split the argument: in "EV_PLAY, OnPlay, Playing" they stand
      // at 7 and 15, leaving " OnPlay" between them to be trimmed. With a single comma both
      // positions are equal and the line is refused.
      std::size_t first = event->find(','), last = event->rfind(',');
      if (first == std::string_view::npos || first == last) return -lineNumber;
      std::string_view id = Trim(event->substr(0, first));
      std::string_view handler = Trim(event->substr(first + 1, last - first - 1));
      std::string_view target = Trim(event->substr(last + 1));
      if (!isField(id) || !isField(handler) || !isField(target)) return -lineNumber;
      AddHandler(scan, item, id, handler, target);
    } else {
      return -lineNumber;
    }
  }
  host_.OutPutStringToPane(scan.fullPath() + ":\terror: unexpected composition in macro " + std::string(kStateDefTail));
  return 0;
}

// The function name is part of the label, so after a change of name a rescan inserts a new node
// and leaves the old one unmarked.
void Scanner::AddEntryExit(FileScan& scan, Node item, std::string_view prefix, std::string_view function) {
  ReuseOrInsert(scan, scan.refreshSections, item, NF_ENTRY_EXIT, FunctionNodeLabel(prefix, function), IMG_FUNCTION,
                NF_ENTRY_EXIT, InsertPlace::Last);
}

void Scanner::AddHandler(FileScan& scan, Node item, std::string_view event, std::string_view handler,
                         std::string_view target) {
  std::string transition = TransitionLabel(target);
  std::string action = FunctionNodeLabel(kActionPrefix, handler);
  if (!scan.refreshSections) {
    Node node = tree_.Insert(item, InsertPlace::Last, event, IMG_HANDLER, NF_HANDLER);
    tree_.Insert(node, InsertPlace::Last, transition, IMG_TRANSITION, NF_TRANSITION);
    tree_.Insert(node, InsertPlace::Last, action, IMG_FUNCTION, NF_ACTION);
    return;
  }
  Node node = tree_.FindChild(item, NF_HANDLER, event);
  if (node == kNoNode) {
    node = tree_.Insert(item, InsertPlace::Last, event, IMG_HANDLER, NF_HANDLER | NF_SEEN);
  } else if (tree_.Is(node, NF_SEEN)) {
    // The mark can only come from an earlier line of the same pass, so the state handles this
    // event twice. The update below still runs, and the later line's target and action replace the
    // earlier ones.
    boxes_.ShowError("Error!\nThe duplicate name already exists.", "warning");
  } else {
    tree_.AddFlags(node, NF_SEEN);
  }
  // Children are matched by kind and not by label, so a changed target or action renames the
  // existing node.
  auto update = [&](std::uint32_t kind, const std::string& label, int image) {
    Node child = tree_.FirstChildOfKind(node, kind);
    if (child == kNoNode) {
      tree_.Insert(node, InsertPlace::Last, label, image, kind | NF_SEEN);
      return;
    }
    if (tree_.Label(child) != label) tree_.SetLabel(child, label);
    tree_.AddFlags(child, NF_SEEN);
  };
  update(NF_TRANSITION, transition, IMG_TRANSITION);
  update(NF_ACTION, action, IMG_FUNCTION);
}

// Runs once after ScanLines, when status is final.
void Scanner::FinishFile(FileScan& scan) {
  Node folder = tree_.FirstChildOfKind(scan.project, NF_OTHER_FILES);
  if (scan.status == SS_NONE || scan.status == SS_COMPLETE) {
    // A section that closed without an application (a tree definition with no rows) leaves
    // the file's functions with the files that hold no application.
    Node target = scan.status == SS_COMPLETE && attachNode_ != kNoNode ? attachNode_ : folder;
    AttachFunctions(scan, target);
    tree_.SortChildrenByKind(target);
    tree_.SortChildrenByKind(scan.project);
    if (scan.status == SS_COMPLETE && scan.mode == ScanMode::Build) tree_.Expand(scan.project);
    return;
  }
  ReportError(scan);
}

// Finds or creates the node of the file under parent, then adds the functions to it. Under an
// application the sections have already made that node, so it is only looked up, by a case-blind
// search for the file name within the label; the first hit wins.
void Scanner::AttachFunctions(FileScan& scan, Node parent) {
  bool reuse = scan.mode == ScanMode::Refresh;
  std::string lowerName = ToLower(scan.fileName());
  Node fileNode = kNoNode;
  bool underApplication = tree_.Is(parent, NF_APPLICATION);
  if (underApplication) {
    for (Node child = tree_.FirstChild(parent); child != kNoNode && fileNode == kNoNode; child = tree_.NextSibling(child))
      if (tree_.Is(child, NF_APP_SOURCE | NF_APP_HEADER) && ToLower(tree_.Label(child)).find(lowerName) != std::string::npos)
        fileNode = child;
  } else if (tree_.Is(parent, NF_OTHER_FILES)) {
    if (reuse)
      for (Node child = tree_.FirstChild(parent); child != kNoNode && fileNode == kNoNode; child = tree_.NextSibling(child))
        if (tree_.Is(child, NF_FILE) && EqualsNoCase(tree_.Label(child), scan.fileName())) fileNode = child;
    if (fileNode != kNoNode)
      tree_.AddFlags(fileNode, NF_SEEN);
    else
      fileNode = tree_.Insert(parent, InsertPlace::Sorted, scan.fileName(), IMG_FILE, NF_FILE | (reuse ? NF_SEEN : 0));
  }
  if (fileNode == kNoNode) return;
  for (const FunctionTag& tag : scan.record->tags) {
    // Functions with the state function parameters are left out under an application only; a file
    // among the other files lists them.
    if (underApplication && tag.signature.find(kStateFunctionTypes) != std::string::npos) continue;
    // The label includes the parameter names, so a renamed parameter makes a new node on a rescan.
    ReuseOrInsert(scan, reuse, fileNode, NF_FUNCTION, FunctionLabel(tag.signature, tag.parameterNames), IMG_FUNCTION,
                  NF_FUNCTION, InsertPlace::Sorted);
  }
}

void Scanner::ReportError(FileScan& scan) {
  // The front of the stack is the application being read. When a rescan stops before one is there,
  // the refreshed item itself goes.
  Node broken = !scan.stack.empty() ? scan.stack.front() : scan.mode == ScanMode::Refresh ? scan.refreshItem : kNoNode;
  if (broken != kNoNode) tree_.Delete(broken);
  if (scan.status == SS_REPORTED) return;
  std::int64_t line = scan.stopResult < 0 ? -static_cast<std::int64_t>(scan.stopResult)
                                          : static_cast<std::int64_t>(scan.lineCounter) + 1;
  std::string where = std::string(scan.fileName()) + "(Line " + std::to_string(line) + "):\terror: ";
  if (scan.mode == ScanMode::Refresh && scan.status == SS_TREE_TAIL_ONLY)
    host_.OutPutStringToPane(where + "no header of the state tree definition, although the tail is found.");
  else if (scan.mode == ScanMode::Refresh && scan.status == SS_DECLARE_TAIL_ONLY)
    host_.OutPutStringToPane(where + "no header of the state declaration, although the tail is found.");
  else
    host_.OutPutStringToPane(where + "illegal syntax");
}

// Sweeps only what the file could have confirmed: a plain file's own node, the header node when
// the application's header was read, or the whole application when its source was read.
void Scanner::SweepAfterRescan(FileScan& scan) {
  Node item = scan.refreshItem;
  if (!tree_.view().isLive(item)) return;
  if (tree_.Is(item, NF_FILE)) {
    tree_.Sweep(item);
    return;
  }
  if (!tree_.Is(item, NF_APPLICATION)) return;
  const AppRecord* app = records_.FindApp(scan.projectIndex, tree_.Label(item));
  bool isHeader = app && EqualsNoCase(app->headerPath, scan.fullPath());
  for (Node child = tree_.FirstChild(item); child != kNoNode; child = tree_.NextSibling(child)) {
    if (!tree_.Is(child, NF_APP_HEADER)) continue;
    if (isHeader) {
      Node header = child;
      tree_.Sweep(header);
      return;
    }
    // The header was not read in this pass, so it is marked by hand to survive the sweep of the
    // whole application.
    tree_.MarkSeen(child);
  }
  if (!isHeader) tree_.Sweep(item);
}

// Takes the first two equal neighbours as the file that holds both markers: from a.h, b.h, b.h it
// picks b.h. Without such a pair, keepOld decides whether the former path and ids stay.
void Scanner::ChooseEventIdFile(bool keepOld) {
  const std::vector<std::string>& markers = records_.eventIdMarkerFiles;
  for (std::size_t i = 0; i + 1 < markers.size(); ++i) {
    if (!EqualsNoCase(markers[i], markers[i + 1])) continue;
    records_.eventIdFilePath = markers[i];
    // Cleared before the host is asked, so that no ids of another file remain when it returns no
    // list.
    records_.eventIds.clear();
    if (std::optional<NameVector> ids = host_.GetEventIdList(records_.eventIdFilePath)) records_.eventIds = std::move(*ids);
    return;
  }
  if (!keepOld) {
    records_.eventIdFilePath.clear();
    records_.eventIds.clear();
  }
}

}  // namespace ramulo
