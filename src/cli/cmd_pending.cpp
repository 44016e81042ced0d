// Commands whose core is not built yet answer with a clear error.
#include "cli/Commands.h"
#include <cstdio>

static int notYet(const char* name)
{
    std::fprintf(stderr, "qzstampora-cli: '%s' is not available in this build\n", name);
    return 1;
}
int cmdRender(const QStringList&) { return notYet("render"); }
int cmdBatch(const QStringList&) { return notYet("batch"); }
int cmdSlots(const QStringList&) { return notYet("slots"); }
