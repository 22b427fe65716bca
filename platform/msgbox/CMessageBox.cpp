/*
 * Routes every message box through show, which calls an installed handler when one is set and
 * otherwise opens the matching QMessageBox. The four public functions differ only in the Kind they
 * pass. The handler is a single function-local static shared by all callers and replaced through
 * setHandler.
 */
#include "msgbox/CMessageBox.h"

namespace {

CMessageBox::Handler& handler() {
    // Starts empty, and an empty std::function tests false, so the real boxes are used until a
    // handler is installed.
    static CMessageBox::Handler h;
    return h;
}

}  // namespace

QMessageBox::StandardButton CMessageBox::information(QWidget* parent, const QString& title,
                                                     const QString& text) {
    return show(Information, parent, title, text);
}

QMessageBox::StandardButton CMessageBox::warning(QWidget* parent, const QString& title, const QString& text) {
    return show(Warning, parent, title, text);
}

QMessageBox::StandardButton CMessageBox::critical(QWidget* parent, const QString& title,
                                                  const QString& text) {
    return show(Critical, parent, title, text);
}

QMessageBox::StandardButton CMessageBox::question(QWidget* parent, const QString& title,
                                                  const QString& text) {
    return show(Question, parent, title, text);
}

CMessageBox::Handler CMessageBox::setHandler(Handler h) {
    Handler previous = handler();
    // The old handler is returned so the caller can put it back later by passing it to setHandler.
    handler() = std::move(h);
    return previous;
}

QMessageBox::StandardButton CMessageBox::show(Kind kind, QWidget* parent, const QString& title,
                                              const QString& text) {
    if (handler()) {
        return handler()(kind, parent, title, text);
    }
    switch (kind) {
        case Information:
            return QMessageBox::information(parent, title, text);
        case Warning:
            return QMessageBox::warning(parent, title, text);
        case Critical:
            return QMessageBox::critical(parent, title, text);
        case Question:
            // Only the question offers a choice, Yes or No; the other kinds show their default
            // button.
            return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
    }
    // Reached only for a value outside the four kinds.
    return QMessageBox::NoButton;
}
