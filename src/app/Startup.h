// Program start: the application object, Qt's Russian translation, and the five windows.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TForm1;

namespace Startup {

// The running executable as the system reports it, symbolic links resolved.
QString runningExecutable();

// Loads Qt's own Russian translation, so that its dialogs and buttons speak Russian whatever
// the desktop's language. The translator lives as long as the application.
void installTranslations();

// Creates the five windows in their order and sets Form1 … Form6; the main window owns the
// other four, and the keeper of the document's recovery copies. Returns the main window, not yet shown.
std::unique_ptr<TForm1> createWindows(const QStringList &arguments, const QString &exePath);

// The whole program: creates the windows in their order and runs the event loop.
int run(int argc, char **argv);

} // namespace Startup
