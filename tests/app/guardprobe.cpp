// A minimal program that holds the single-instance guard, so that tests can run it as real processes.
// Prints "primary <pid>" once it is the primary, "instanceStarted" per greeting and "message <id> <bytes>"
// per message; quits on any line on stdin or at its end.
#include "SingleApplication.h"

#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void printLine(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    SingleApplication app(argc, argv, false, SingleApplication::PerUserInstance, 1000);
    printLine("primary " + QByteArray::number(QCoreApplication::applicationPid()));

    QObject::connect(&app, &SingleApplication::instanceStarted, [] { printLine("instanceStarted"); });
    QObject::connect(&app, &SingleApplication::receivedMessage,
                     [](uint instanceId, const QByteArray& message) {
                         printLine("message " + QByteArray::number(instanceId) + ' ' + message);
                     });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&app, &input] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || std::memchr(buffer, '\n', size_t(n))) {
            input.setEnabled(false);
            app.quit();
        }
    });
    return app.exec();
}
