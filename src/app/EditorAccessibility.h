// Keeps QScintilla's own accessibility bridge away from the editor while no assistive technology listens.
#pragma once

namespace EditorAccessibility {

// Installs, once, a factory that answers for every QScintilla editor with a plain widget interface
// (name and role only) while accessibility is inactive. Runs before the first editor exists.
void install();

} // namespace EditorAccessibility
