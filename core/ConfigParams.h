#pragma once
#include "core/ParamStore.h"

// A ParamStore that also reads configuration files: key lines "key value ...", "#"
// comments, double-quoted items and "INCLUDE file" lines.
class ConfigParams : public ParamStore
{
  public:
    // Takes the command line; the file path is defaultPath, replaced by the value of each
    // option present (the last one wins); reads it at once when readNow is set.
    void init(int argc, char **argv, bool readNow, const QString &defaultPath,
              const QStringList &optionNames);
    // False when the file cannot be opened (or is already being read through INCLUDE).
    bool readFile(const QString &path);
    // Sets the key and appends its line to the configuration file; true when it was written.
    bool setAndSave(const QString &key, const QString &value, const QString &attribute,
                    const QString &comment);

    QString configPath;
    QStringList rawLines;

  private:
    QStringList readingFiles; // canonical paths on the INCLUDE chain
};

extern ConfigParams MainConfig;
extern ConfigParams AuxConfig; // the configuration file's keys again, without the command line
