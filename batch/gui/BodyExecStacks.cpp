#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "mainwindow/Body.h"

// Commands that clear and load the image stacks and set the dark areas.
Body::CmdOutcome Body::execStackCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    Q_UNUSED(cmd);
    switch (id) {
    default:
        return CmdOutcome::NoCase;
    }
}
