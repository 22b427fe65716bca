/*
 * Binds port 0 on localhost, reports the chosen port, then releases it.
 */
#include "FreePort.h"

#include <QTcpServer>

quint16 freeTcpPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
