// The main window's desktop launcher command.
#include "ui/Unit1.h"

#include "common/SharedState.h"
#include "config/UserFiles.h"
#include "launcher/DesktopEntry.h"

void TForm1::MenuItem58Click()
{
    // Beside the program in a copy of the pupil's own, else in the pupil's menu folder.
    DesktopEntry::writeIfMissing(ExePath.left(ExePath.lastIndexOf(QLatin1Char('/'))),
                                 UserFiles::writePath(UserFiles::File::Launcher));
}
