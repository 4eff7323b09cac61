// Where the program finds its files. Read-only files (help, tips, release notes, the shipped
// Server Parameters file) come from the program's directory or the installed share directory;
// files the program writes (a downloaded tkr.dat, history files) go to the user's data
// directory.
#pragma once

#include <QString>
#include <QStringList>

namespace tickora {

// The folder of the program file, without a trailing separator.
QString ProgramDirectory();

// The folders searched for read-only files, in order: the program's directory, the share
// directory beside it (../share/tickora, as the build and an installation lay it out), and the
// installed share directory.
QStringList ReadOnlyDirectories();

// The first existing read-only file of that name; empty when there is none.
QString FindReadOnlyFile(const QString& name);

// The user's data directory (created when missing).
QString DataDirectory();

// Where the Server Parameters file is looked for: the data directory first (an update writes
// it there), then the read-only directories.
QStringList ServerParamsDirectories();

}  // namespace tickora
