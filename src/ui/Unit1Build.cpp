// The main window's compile and run commands and the build scripts.
#include "ui/Unit1.h"

void TForm1::SpeedButton1Click() {}
void TForm1::SpeedButton2Click() {}
void TForm1::SpeedButton8Click() {}
void TForm1::SpeedButton11Click() {}
void TForm1::CompileC() {}
void TForm1::CompileCpp() {}
void TForm1::RunProgram() {}
void TForm1::WriteCBuildScript() {}
void TForm1::WriteCppBuildScript() {}
void TForm1::WriteCRunScript() {}
void TForm1::WriteCppRunScript() {}
