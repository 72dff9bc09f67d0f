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
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) { closeTab(index); });
}

CodeEditor *EditorTabs::editorAt(int index) const {
    return dynamic_cast<CodeEditor *>(widget(index));
}

CodeEditor *EditorTabs::currentEditor() const {
    return editorAt(currentIndex());
}

CodeEditor *EditorTabs::editorOf(const ide::Document &document) const {
    for (int i = 0; i < count(); ++i) {
        if (CodeEditor *editor = editorAt(i); editor && &editor->ideDocument() == &document) return editor;
    }
    return nullptr;
}

CodeEditor &EditorTabs::show(ide::Document &document) {
    CodeEditor *editor = editorOf(document);
    if (!editor) {
        editor = new CodeEditor(document, this);
        const int index = addTab(editor, QString());
        setTabToolTip(index, QString::fromStdString(document.fullName()));
        connect(&document.textDocument(), &QTextDocument::modificationChanged, editor,
                [this, &document] { refreshTitle(document); });
        refreshTitle(document);
    }
    setCurrentWidget(editor);
    return *editor;
}

void EditorTabs::refreshTitle(ide::Document &document) {
    CodeEditor *editor = editorOf(document);
    if (!editor) return;
    const QString name = QString::fromStdString(document.name());
    setTabText(indexOf(editor), document.saved() ? name : name + "*");
}

bool EditorTabs::mayClose(ide::Document &document) {
    if (!document.isOpen() || document.saved()) return true;
    ui::MessageBoxRequest question;
    question.caption = "Velmora Studio";
    question.text = "Save changes to " + document.fullName() + "?";
    question.icon = ui::MessageIcon::Question;
    question.buttons = ui::MessageButtons::YesNoCancel;
    switch (prompts_.messageBox(question)) {
    case ui::Answer::Yes: {
        std::string reason;
        if (document.save({}, &reason)) return true;
        if (onSaveFailed) onSaveFailed(reason);
        return false;
    }
    case ui::Answer::No:
        return true;
    default:
        return false;
    }
}

bool EditorTabs::closeTab(int index) {
    CodeEditor *editor = editorAt(index);
    if (!editor) return false;
    ide::Document &document = editor->ideDocument();
    if (!mayClose(document)) return false;
    removeTab(indexOf(editor));
    delete editor;
    document.close();
    return true;
}

void EditorTabs::sync() {
    for (int i = count() - 1; i >= 0; --i) {
        CodeEditor *editor = editorAt(i);
        if (!editor) continue;
        if (!editor->ideDocument().isOpen()) {
            removeTab(i);
            delete editor;
            continue;
        }
        refreshTitle(editor->ideDocument());
    }
}

} // namespace velmora::studio
