// Where the editor's own files live: beside the executable, or in the user's folders when the
// program's folder is not the user's to write (an installed program shared by several pupils).
#pragma once

#include <QString>
#include <functional>

namespace UserFiles {

enum class File { GccIni, WordList, FirstCpp, Launcher };

// What the choice depends on; current() reads it from the running system.
struct Places
{
    QString programDir; // ends in "/"
    bool programDirWritable = true;
    QString home;       // $HOME
    QString configHome; // $XDG_CONFIG_HOME as set, possibly empty
    QString dataHome;   // $XDG_DATA_HOME as set, possibly empty
};

Places current(const QString &programDir);

// The file's name as the program folder holds it: "gcc.ini", "key_ccpp.ini", "first.cpp", "TAVO.desktop".
QString fileName(File file);

// Where the file is written. A writable program folder holds every file, as in a portable copy;
// otherwise gcc.ini and key_ccpp.ini go to $XDG_CONFIG_HOME/tavo/, first.cpp to
// $XDG_DATA_HOME/tavo/ and the launcher to $XDG_DATA_HOME/applications/.
QString writePath(const Places &places, File file);

// Where the file is read: the user's copy when there is one, else the program folder's.
using Exists = std::function<bool(const QString &path)>;
QString readPath(const Places &places, File file, const Exists &exists);

// The same two for the running program (ProgramDir, the environment and the file system).
// writePath first makes the user's folder that will hold the file (mode 700), when it is one;
// it throws TavoError when that folder cannot be made.
QString writePath(File file);
QString readPath(File file);

} // namespace UserFiles
