// The main window's editing commands, font size and HTML export.
#include "ui/Unit1.h"

void TForm1::MenuItem1Click() {}
void TForm1::MenuItem2Click() {}
void TForm1::MenuItem3Click() {}
void TForm1::MenuItem4Click() {}
void TForm1::MenuItem5Click() {}
void TForm1::MenuItem34Click() {}
void TForm1::MenuItem6Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::MenuItem44Click() {}
