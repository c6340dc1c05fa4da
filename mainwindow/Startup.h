#pragma once
#include <QString>

class ParamStore;

// What main takes from the command line and the configuration before any window exists.
struct StartupOptions {
    QString batchFile;          // "-b": loaded into the batch editor once the window shows
    bool noTranslation = false; // "-e"
    bool execBatch = false;     // "-x": run the editor's text after the start-up batch
};

// The configuration file: "config.cfg" beside the program (named even when it is missing),
// replaced by the value of "-c" and then of "-config".
QString startupConfigPath(const ParamStore &store, const QString &programDir);

// Sets DataRoot, BatchRoot and ShowAnalyzer2Button from their keys and then their options
// (the options win), matched with their case, and returns "-e", "-b" and "-x".
StartupOptions applyStartupKeys(const ParamStore &store);
