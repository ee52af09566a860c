// The process-wide values that every command reads, under the names the program uses everywhere.
#pragma once

#include <QString>

class TForm1;
class TForm2;
class TForm4;
class TForm5;
class TForm6;

// The five windows; each exists from start-up to exit.
inline TForm1 *Form1 = nullptr;
inline TForm2 *Form2 = nullptr;
inline TForm4 *Form4 = nullptr;
inline TForm5 *Form5 = nullptr;
inline TForm6 *Form6 = nullptr;

inline QString ExePath;     // absolute path of the running executable, links resolved
inline QString ProgramDir;  // directory of ExePath, always ending in "/"
inline QString CurrentFile; // path name of the document; empty while it has none
inline QString FileExt;     // extension of the name last given for opening, dot included
inline QString VersionText; // "  [Версия X.Y.Z]  " once start-up has shown it
inline QString ScriptName;  // file name of the compile-and-run script
inline int GtkIndex = 0;    // 0 no GTK flags, 1 GTK+ 2.x, 2 GTK+ 3.x
inline QString GtkFlags;    // back-quoted pkg-config expression for the scripts, or empty

namespace SharedState {

// The version is the build's project version (TAVO_VERSION), written nowhere else.
inline const QString kVersionText = QStringLiteral("  [Версия " TAVO_VERSION "]  ");
inline const QString kScriptName = QStringLiteral("compile_run.sh");

// Flags that the build scripts get for a GTK choice; empty for 0 and for unknown values.
QString gtkFlagsFor(int gtkIndex);

// Extension of a path: from the last "." of its last component, dot included; empty without one.
QString extensionOf(const QString &path);

// A relative name with a folder part, made absolute against the working directory: the commands
// enter the document's folder, after which such a name would lead elsewhere. Other names stay.
QString withFolderMadeAbsolute(const QString &path);

// Back to the values before start-up; tests call this between cases.
void reset();

} // namespace SharedState
