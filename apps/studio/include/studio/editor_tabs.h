// The editor tabs: one tab per open IDE document, titled with the file name and "*" while the
// document holds unsaved changes. Closing a tab closes the document, asking first when it is
// unsaved (Save, Don't Save, Cancel).
#pragma once

#include <QTabWidget>
#include <functional>

namespace velmora::ide {
class Document;
}
namespace velmora::ui {
class UiServices;
}

namespace velmora::studio {

class CodeEditor;

class EditorTabs final : public QTabWidget {
  public:
    EditorTabs(ui::UiServices &prompts, QWidget *parent = nullptr);

    // Shows the document in its tab (made when missing) and makes the tab current.
    CodeEditor &show(ide::Document &document);
    CodeEditor *EditorOf(const ide::Document &document) const;
    CodeEditor *CurrentEditor() const;
    CodeEditor *EditorAt(int index) const;

    // Asks about the unsaved document; true when it may go (saved, or its changes dropped).
    bool MayClose(ide::Document &document);
    // Closes the tab and its document after asking; false when the user kept it.
    bool CloseTab(int index);
    // Takes away the tabs of documents that were closed elsewhere (by the add-in or File>Close
    // Solution) and brings every title up to date.
    void Sync();
    void RefreshTitle(ide::Document &document);

    // Called after a save failed, with the reason.
    std::function<void(const std::string &reason)> onSaveFailed;

  private:
    ui::UiServices &prompts_;
};

} // namespace velmora::studio
