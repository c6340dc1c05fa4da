// Writes the batch command reference to the standard output: build/tools/quorvex_batchdoc >
// docs/batch-commands.md
#include "batch/BatchReference.h"
#include <cstdio>

int main()
{
    std::fputs(batchCommandReference().toUtf8().constData(), stdout);
    return 0;
}
