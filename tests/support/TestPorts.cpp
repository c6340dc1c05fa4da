#include "core/ConfigParams.h"
#include <QCoreApplication>

// Test programs use none of the program's fixed ports: the command server listens on a port
// the system chooses ("TcpServer_PORT 0") and the Stars link tries port 0, which fails at
// once, so tests running at the same time (or a real program or server on the machine) are
// not disturbed. A test that sets a key itself keeps its own value.
static void useChosenPorts()
{
    if (!AuxConfig.containsExact(QStringLiteral("TcpServer_PORT")))
        AuxConfig.set(QStringLiteral("TcpServer_PORT"), QStringLiteral("0"), QString(), QString());
    if (!MainConfig.containsExact(QStringLiteral("STARS_PORT")))
        MainConfig.set(QStringLiteral("STARS_PORT"), QStringLiteral("0"), QString(), QString());
}
Q_COREAPP_STARTUP_FUNCTION(useChosenPorts)
