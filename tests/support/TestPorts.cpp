#include "core/ConfigParams.h"
#include <QCoreApplication>

// Test programs never listen on the command server's fixed port: with "TcpServer_PORT 0"
// the system chooses one, so tests running at the same time (or a real program on the
// machine) are not disturbed. A test that sets the key itself keeps its own value.
static void useChosenPorts()
{
    if (!AuxConfig.containsExact(QStringLiteral("TcpServer_PORT")))
        AuxConfig.set(QStringLiteral("TcpServer_PORT"), QStringLiteral("0"), QString(), QString());
}
Q_COREAPP_STARTUP_FUNCTION(useChosenPorts)
