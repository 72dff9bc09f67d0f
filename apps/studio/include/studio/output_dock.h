// The Output window: the IDE's panes, one chosen at a time in a list above the text, as the
// IDE layer keeps them. A pane that is written to while another is shown is not brought to the
// front, except the first time it gets text (so "Velmora connected!" is seen at start).
#pragma once

#include <QWidget>
#include <string>

#include "ide/output_window.h"

class QComboBox;
class QPlainTextEdit;

namespace velmora::studio {

class OutputDock final : public QWidget, private ide::OutputListener {
  public:
    OutputDock(ide::OutputWindow &window, QWidget *parent = nullptr);
    ~OutputDock() override;

    // The pane of that name (the first), made when missing.
    ide::OutputWindowPane &Pane(const std::string &name);
    void ShowPane(const std::string &name);
    std::string ShownPane() const;
    // The text shown now, as the view holds it.
    QString ShownText() const;
    // Picks up panes made since (the add-in adds its pane while it connects).
    void Sync();

  private:
    void TextWritten(ide::OutputWindowPane &pane, std::string_view text) override;
    void PaneCleared(ide::OutputWindowPane &pane) override;
    ide::OutputWindowPane *PaneAt(int index) const;

    ide::OutputWindow &window_;
    QComboBox *choice_;
    QPlainTextEdit *text_;
};

} // namespace velmora::studio
