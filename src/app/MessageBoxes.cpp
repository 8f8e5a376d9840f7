/*
 * Builds both boxes on the stack and runs them modally, so each call returns after the user has
 * answered.
 */
#include "MessageBoxes.h"

#include "core/Messages.h"

#include <QMessageBox>

namespace {

QString CaptionOrPrompt(const QString &caption)
{
    return caption.isEmpty() ? Msg(Text::kPromptCaption) : caption;
}

} // namespace

void ShowMessageBox(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Information, CaptionOrPrompt(caption), text, QMessageBox::Ok, parent);
    // Texts from sites are shown as they are: markup in them is never rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool AskYesNoBox(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, CaptionOrPrompt(caption), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, the one button with a rejecting role, so it gives
    // false.
    return box.exec() == QMessageBox::Yes;
}
