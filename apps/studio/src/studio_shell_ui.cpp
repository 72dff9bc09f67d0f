/*
 * Implements the add-in's shell interface with Qt dialogs and the Studio's prompts.
 * handShellUiToAddIn passes such an object to an add-in library that is already loaded, and the
 * add-in then calls back through it. The settings dialog holds no rules of its own: it copies text
 * and choices into the model and lets the model decide whether OK may close it.
 */
#include "studio/studio_shell_ui.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <dlfcn.h>

#include "settings_dialog_model.h"
#include "vui/ui_services.h"

namespace velmora::studio {

void StudioShellUi::showError(std::string_view caption, std::string_view text) {
    ui::MessageBoxRequest box;
    box.caption = std::string(caption);
    box.text = std::string(text);
    box.icon = ui::MessageIcon::Error;
    prompts_.messageBox(box);
}

void StudioShellUi::showCodeLineCalculator(lumbrix::IdeServices &) {
    showError("Code line calculator", "The code line calculator is not part of this build of the Studio.");
}

void StudioShellUi::showSettingsDialog(lumbrix::SettingsDialogModel &model) {
    using Model = lumbrix::SettingsDialogModel;
    QDialog dialog(owner_);
    dialog.setWindowTitle(QString::fromUtf8(Model::kCaption.data(), Model::kCaption.size()));
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    auto *level = new QLineEdit(QString::fromStdString(model.levelText()), &dialog);
    form->addRow(QString::fromUtf8(Model::kLevelLabel.data(), Model::kLevelLabel.size()), level);
    layout->addLayout(form);
    auto *group =
        new QGroupBox(QString::fromUtf8(Model::kFileTypeGroup.data(), Model::kFileTypeGroup.size()), &dialog);
    // Both buttons have the group box as parent, so Qt makes them exclusive and testing one is
    // enough when OK is pressed.
    auto *cpp =
        new QRadioButton(QString::fromUtf8(Model::kCppChoice.data(), Model::kCppChoice.size()), group);
    auto *c = new QRadioButton(QString::fromUtf8(Model::kCChoice.data(), Model::kCChoice.size()), group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(cpp);
    groupLayout->addWidget(c);
    (model.fileType() == lumbrix::kFileTypeCpp ? cpp : c)->setChecked(true);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    // The model may correct the text when the box is left, so its version is written back to the
    // field.
    QObject::connect(level, &QLineEdit::editingFinished, &dialog, [&] {
        model.setLevelText(level->text().toStdString());
        model.leaveLevelBox();
        level->setText(QString::fromStdString(model.levelText()));
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        model.setLevelText(level->text().toStdString());
        model.chooseFileType(cpp->isChecked() ? lumbrix::kFileTypeCpp : lumbrix::kFileTypeC);
        // When the model refuses, the dialog stays open with the user's input.
        if (model.pressOk()) dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
        model.pressCancel();
        dialog.reject();
    });
    dialog.exec();
    // Escape and the window's close button reject the dialog without the button box's rejected
    // signal, so the model is still Open here and has to be told of the cancel.
    if (model.outcome() == Model::Outcome::Open) model.pressCancel();
}

void StudioShellUi::showAboutBox() {
    if (about_) about_();
}

void StudioShellUi::showHelp(std::string_view page) {
    prompts_.showHelp(std::string(page));
}

bool handShellUiToAddIn(const char *soname, lumbrix::ShellUi *ui) {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so this call
    // cannot load an add-in by itself.
    void *library = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return false;
    using SetShellUi = void (*)(lumbrix::ShellUi *);
    auto set = reinterpret_cast<SetShellUi>(dlsym(library, "LumbrixSetShellUi"));
    if (set) set(ui);
    // Gives back the reference dlopen added; the library stays loaded through whoever loaded it
    // first.
    dlclose(library);
    return set != nullptr;
}

} // namespace velmora::studio
