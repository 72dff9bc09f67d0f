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
    ide::OutputWindowPane &pane(const std::string &name);
    void showPane(const std::string &name);
    std::string shownPane() const;
    // The text shown now, as the view holds it.
    QString shownText() const;
    // Picks up panes made since (the add-in adds its pane while it connects).
    void sync();

  private:
    void textWritten(ide::OutputWindowPane &pane, std::string_view text) override;
    void paneCleared(ide::OutputWindowPane &pane) override;
    ide::OutputWindowPane *paneAt(int index) const;

    ide::OutputWindow &window_;
    QComboBox *choice_;
    QPlainTextEdit *text_;
};

} // namespace velmora::studio
