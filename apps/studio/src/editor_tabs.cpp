/*
 * Shows documents in tabs, with one editor for each, and asks before unsaved text is lost.
 * EditorOf finds a document's tab by comparing addresses, which lets show reuse a tab and
 * RefreshTitle mark the right one. CloseTab asks through MayClose and then closes the document
 * itself; Sync works the other way round and drops the tabs of documents that have been closed
 * already.
 */
#include "studio/editor_tabs.h"

#include "ide/document.h"
#include "studio/code_editor.h"
#include "vui/ui_services.h"

namespace velmora::studio {

EditorTabs::EditorTabs(ui::UiServices &prompts, QWidget *parent) : QTabWidget(parent), prompts_(prompts) {
    setObjectName("editorTabs");
    setTabsClosable(true);
    setMovable(true);
    setDocumentMode(true);
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) { CloseTab(index); });
}

// An index without a tab, such as the -1 of an empty tab bar, gives null, and so does a page that
// is not a CodeEditor.
CodeEditor *EditorTabs::EditorAt(int index) const {
    return dynamic_cast<CodeEditor *>(widget(index));
}

CodeEditor *EditorTabs::CurrentEditor() const {
    return EditorAt(currentIndex());
}

CodeEditor *EditorTabs::EditorOf(const ide::Document &document) const {
    for (int i = 0; i < count(); ++i) {
        if (CodeEditor *editor = EditorAt(i); editor && &editor->IdeDocument() == &document) return editor;
    }
    return nullptr;
}

CodeEditor &EditorTabs::show(ide::Document &document) {
    CodeEditor *editor = EditorOf(document);
    if (!editor) {
        editor = new CodeEditor(document, this);
        const int index = addTab(editor, QString());
        setTabToolTip(index, QString::fromStdString(document.FullName()));
        // The editor is the context object, so the connection, and the document reference it
        // holds, ends when the tab's editor is deleted.
        connect(&document.TextDocument(), &QTextDocument::modificationChanged, editor,
                [this, &document] { RefreshTitle(document); });
        RefreshTitle(document);
    }
    setCurrentWidget(editor);
    return *editor;
}

void EditorTabs::RefreshTitle(ide::Document &document) {
    CodeEditor *editor = EditorOf(document);
    if (!editor) return;
    const QString name = QString::fromStdString(document.Name());
    setTabText(indexOf(editor), document.Saved() ? name : name + "*");
}

// Cancel, or a save that fails, answers false and the tab stays; No answers true and lets the
// changes go.
bool EditorTabs::MayClose(ide::Document &document) {
    if (!document.IsOpen() || document.Saved()) return true;
    ui::MessageBoxRequest question;
    question.caption = "Velmora Studio";
    question.text = "Save changes to " + document.FullName() + "?";
    question.icon = ui::MessageIcon::Question;
    question.buttons = ui::MessageButtons::YesNoCancel;
    switch (prompts_.MessageBox(question)) {
    case ui::Answer::Yes: {
        std::string reason;
        if (document.Save({}, &reason)) return true;
        if (onSaveFailed) onSaveFailed(reason);
        return false;
    }
    case ui::Answer::No:
        return true;
    default:
        return false;
    }
}

bool EditorTabs::CloseTab(int index) {
    CodeEditor *editor = EditorAt(index);
    if (!editor) return false;
    ide::Document &document = editor->IdeDocument();
    if (!MayClose(document)) return false;
    // removeTab does not delete the page, hence the delete, which comes before Close because the
    // editor refers to the document.
    removeTab(indexOf(editor));
    delete editor;
    document.Close();
    return true;
}

void EditorTabs::Sync() {
    // Counts down because removing tab 2 moves tab 3 to its place, where a rising index would skip
    // it.
    for (int i = count() - 1; i >= 0; --i) {
        CodeEditor *editor = EditorAt(i);
        if (!editor) continue;
        if (!editor->IdeDocument().IsOpen()) {
            removeTab(i);
            delete editor;
            continue;
        }
        RefreshTitle(editor->IdeDocument());
    }
}

} // namespace velmora::studio
