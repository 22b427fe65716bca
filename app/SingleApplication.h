#pragma once

#include <QApplication>
#include <QByteArray>

class SingleApplicationPrivate;

// The application object that keeps one running instance per user and program file. A later start greets
// the running instance over a local socket and ends its own process inside the constructor.
class SingleApplication : public QApplication {
    Q_OBJECT

public:
    enum Mode {
        PerUserInstance = 1,  // the user's name is part of the key; the socket is open to that user only
    };
    Q_DECLARE_FLAGS(Options, Mode)

    // Returns only in the instance that becomes the primary (or in a secondary when allowSecondary is set).
    // Ends the process with code 0 after greeting a running primary, with code 1 when the shared block can be
    // neither created nor attached.
    SingleApplication(int& argc, char* argv[], bool allowSecondary = false, Options options = PerUserInstance,
                      int timeout = 1000);
    ~SingleApplication() override;

signals:
    void instanceStarted();
    void receivedMessage(uint instanceId, QByteArray message);

private:
    Q_DISABLE_COPY(SingleApplication)
    SingleApplicationPrivate* d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SingleApplication::Options)
