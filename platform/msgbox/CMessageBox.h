#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every modal message box of the program goes through here, so tests can answer them.
class CMessageBox {
public:
    enum Kind { Information, Warning, Critical, Question };
    using Handler =
        std::function<QMessageBox::StandardButton(Kind, QWidget*, const QString& title, const QString& text)>;

    static QMessageBox::StandardButton information(QWidget* parent, const QString& title,
                                                   const QString& text);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text);
    // Yes or No.
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text);

    // Replaces the real boxes (tests); an empty handler restores them. Returns the previous one.
    static Handler setHandler(Handler handler);

private:
    static QMessageBox::StandardButton show(Kind kind, QWidget* parent, const QString& title,
                                            const QString& text);
};
