// The main window's starter programs, snippets and code page conversions.
#include "ui/Unit1.h"

void TForm1::SpeedButton5Click() {}
void TForm1::SpeedButton10Click() {}
void TForm1::InsertCTemplate() {}
void TForm1::InsertCppTemplate() {}
void TForm1::MenuItem48Click() {}
void TForm1::MenuItem49Click() {}
void TForm1::MenuItem50Click() {}
void TForm1::MenuItem51Click() {}
void TForm1::MenuItem52Click() {}
void TForm1::MenuItem53Click() {}
void TForm1::MenuItem54Click() {}
void TForm1::MenuItem55Click() {}
void TForm1::MenuItem56Click() {}
void TForm1::MenuItem57Click() {}
void TForm1::MenuItem12Click() {}
void TForm1::Stop() {}
void TForm1::Button4Click() {}
void TForm1::Button1Click() {}
