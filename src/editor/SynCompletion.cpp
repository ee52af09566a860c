// Completion pop-up of the editor.
#include "editor/SynCompletion.h"

#include "editor/SynEdit.h"

SynCompletion::SynCompletion(SynEdit *editor) : QObject(editor), m_editor(editor) {}
