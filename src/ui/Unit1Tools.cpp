// The main window's desktop launcher command.
#include "ui/Unit1.h"

#include "common/SharedState.h"
#include "launcher/DesktopEntry.h"

void TForm1::MenuItem58Click()
{
    DesktopEntry::writeIfMissing(ExePath.left(ExePath.lastIndexOf(QLatin1Char('/'))));
}
