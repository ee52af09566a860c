// The main window's desktop launcher command.
#include "ui/Unit1.h"

void TForm1::MenuItem58Click() {}
