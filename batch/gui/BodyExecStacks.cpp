#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "mainwindow/Body.h"

// Commands that clear and load the image stacks and set the dark areas. A load handed to a
// loader is completed by that loader (4 for I1, 5 for I0), also when it reads nothing.
Body::CmdOutcome Body::execStackCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    const bool replace = isNewMode(cmd.arg(0));
    // The loader's completion ends the command; this line is the one a failed read names.
    const auto handToLoader = [&](bool i1, const QStringList &files) {
        batchLoad = true;
        awaitedLoadLine = cmd.simplified;
        if (i1)
            readI1Files(files, replace);
        else
            readI0Files(files, replace);
        return CmdOutcome::HandedOn;
    };
    switch (id) {
    case CLEAR_I1_FILES:
        clearI1Files();
        return CmdOutcome::Done;
    case CLEAR_I0_FILES:
        clearI0Files();
        return CmdOutcome::Done;
    case LOAD_I1_FILES:
    case LOAD_I0_FILES:
        // Without file names nothing is asked of the loader, so nothing would report back.
        if (cmd.args.size() < 2)
            return CmdOutcome::Done;
        return handToLoader(id == LOAD_I1_FILES, cmd.args.mid(1));
    case LOAD_I1_FILES_OF_PATTERN:
    case LOAD_I0_FILES_OF_PATTERN: {
        // Also an empty list goes to the loader, which completes it at once. Nothing to load
        // (no usable folder, no match) is work asked for and not done: noted before the
        // completion, which may let the next line quit.
        const QStringList files = filesOfPattern(cmd.arg(1), cmd.args.mid(2));
        if (files.isEmpty())
            noteBatchFailure(cmd.simplified);
        return handToLoader(id == LOAD_I1_FILES_OF_PATTERN, files);
    }
    case SET_I0_DARK_AREA:
        setI0DarkArea();
        return CmdOutcome::Done;
    case SET_I1_DARK_AREA:
        setI1DarkArea();
        return CmdOutcome::Done;
    case CLEAR_I0_DARK_AREA:
        clearI0DarkArea();
        return CmdOutcome::Done;
    case CLEAR_I1_DARK_AREA:
        clearI1DarkArea();
        return CmdOutcome::Done;
    default:
        return CmdOutcome::NoCase;
    }
}
