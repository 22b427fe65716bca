/*
 * Installs a CMessageBox handler for the recorder's lifetime that stores each box's kind, title
 * and text in boxes and returns one fixed button; the destructor puts the previous handler back.
 */
#pragma once

#include "msgbox/CMessageBox.h"

#include <QList>

// Answers every message box while it lives and remembers what was shown.
class MessageBoxRecorder {
public:
    struct Box {
        CMessageBox::Kind kind;
        QString title;
        QString text;
    };

    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        m_previous = CMessageBox::setHandler(
            [this, answer](CMessageBox::Kind kind, QWidget*, const QString& title, const QString& text) {
                boxes.append({kind, title, text});
                return answer;
            });
    }
    ~MessageBoxRecorder() { CMessageBox::setHandler(m_previous); }

    QList<Box> boxes;

private:
    CMessageBox::Handler m_previous;
};
