/*
 * Shows a prompt request as a modal message box and blocks the caller until it is answered. The
 * request's text, icon and button set are translated into Qt's, and the button that closed the box
 * is translated back. The box runs its own event loop, so timers, posted calls and repaints go on
 * while the caller waits.
 */
#include "platform/qt/qtprompter.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

PromptAnswer QtPrompter::Ask(const PromptRequest& request) {
    QMessageBox box(request.noOwner ? nullptr : parent_);
    // Texts are shown as they are: a name from a file never becomes markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(request.text));
    box.setWindowTitle(QString::fromStdString(request.caption));
    switch (request.icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    // What Esc or the window's close button counts as: Cancel where there is one, else No, else
    // Ok. Closing a YesNo box thus returns No.
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (request.buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        escape = QMessageBox::No;
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    }
    box.setEscapeButton(escape);
    const int chosen = box.exec();
    switch (chosen) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    // A result that is none of the four counts as a refusal.
    default: return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
}
