// The editor's key map as one table: every key of the pupils' editor and the command it runs.
#include "editor/SynEdit.h"
#include "editor/SynEditCommands.h"

using S = QsciScintillaBase;

// Builds the key map once: each key combination below is bound to a closure, and SynKeyMap::find
// later looks up events reduced by SynKeyMap::normalise, so a binding fires only when the event's
// modifiers are exactly the ones written here.
void SynEdit::bindKeys()
{
    // Joining one of these modifier sets to a Qt::Key with | yields a QKeyCombination. None |
    // Key_Up therefore matches only an unmodified Up. Keypad arrows match as well, because
    // normalise drops the keypad flag from every key but the digits.
    constexpr auto None = Qt::NoModifier;
    constexpr auto Shift = Qt::ShiftModifier;
    constexpr auto Ctrl = Qt::ControlModifier;
    constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    constexpr auto Alt = Qt::AltModifier;
    constexpr auto AltShift = Qt::AltModifier | Qt::ShiftModifier;
    constexpr auto CtrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // The bound commands run on the object m_commands points to, so that object must stay alive as
    // long as the key map can run them.
    SynEditCommands &c = *m_commands;
    // Returns a closure that sends one Scintilla message with no arguments. The message is
    // captured by value, so each table entry keeps its own message.
    const auto send = [this](int message) { return [this, message] { SendScintilla(message); }; };
    // Leaves the choice to SynEditCommands::extend, which uses the column form only in column
    // mode. Ctrl+Shift+Left and Right pass the word command as both forms, so they make a stream
    // selection in column mode as well.
    const auto extend = [&c](int stream, int column) {
        return [&c, stream, column] { c.extend(stream, column); };
    };
    using Mode = SynEditCommands::SelectionMode;

    const std::pair<QKeyCombination, SynKeyMap::Command> table[] = {
        // Caret movement and selection; Ctrl+Up and Ctrl+Down move the view, the caret stays even off screen.
        {None | Qt::Key_Up, send(SCI_LINEUP)},
        {Shift | Qt::Key_Up, extend(SCI_LINEUPEXTEND, SCI_LINEUPRECTEXTEND)},
        {Ctrl | Qt::Key_Up, [this] { SendScintilla(SCI_LINESCROLL, 0UL, -1L); }},
        {AltShift | Qt::Key_Up, send(SCI_LINEUPRECTEXTEND)},
        {None | Qt::Key_Down, send(SCI_LINEDOWN)},
        {Shift | Qt::Key_Down, extend(SCI_LINEDOWNEXTEND, SCI_LINEDOWNRECTEXTEND)},
        {Ctrl | Qt::Key_Down, [this] { SendScintilla(SCI_LINESCROLL, 0UL, 1L); }},
        {AltShift | Qt::Key_Down, send(SCI_LINEDOWNRECTEXTEND)},
        {None | Qt::Key_Left, send(SCI_CHARLEFT)},
        {Shift | Qt::Key_Left, extend(SCI_CHARLEFTEXTEND, SCI_CHARLEFTRECTEXTEND)},
        {Ctrl | Qt::Key_Left, send(SCI_WORDLEFT)},
        {CtrlShift | Qt::Key_Left, extend(SCI_WORDLEFTEXTEND, SCI_WORDLEFTEXTEND)},
        {AltShift | Qt::Key_Left, send(SCI_CHARLEFTRECTEXTEND)},
        {None | Qt::Key_Right, send(SCI_CHARRIGHT)},
        {Shift | Qt::Key_Right, extend(SCI_CHARRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND)},
        {Ctrl | Qt::Key_Right, send(SCI_WORDRIGHT)},
        {CtrlShift | Qt::Key_Right, extend(SCI_WORDRIGHTEXTEND, SCI_WORDRIGHTEXTEND)},
        {AltShift | Qt::Key_Right, send(SCI_CHARRIGHTRECTEXTEND)},
        {None | Qt::Key_PageUp, send(SCI_PAGEUP)},
        {Shift | Qt::Key_PageUp, extend(SCI_PAGEUPEXTEND, SCI_PAGEUPRECTEXTEND)},
        {Ctrl | Qt::Key_PageUp, [&c] { c.pageTop(false); }},
        {CtrlShift | Qt::Key_PageUp, [&c] { c.pageTop(true); }},
        {AltShift | Qt::Key_PageUp, send(SCI_PAGEUPRECTEXTEND)},
        {CtrlAltShift | Qt::Key_PageUp, [&c] { c.columnToPageTop(); }},
        {None | Qt::Key_PageDown, send(SCI_PAGEDOWN)},
        {Shift | Qt::Key_PageDown, extend(SCI_PAGEDOWNEXTEND, SCI_PAGEDOWNRECTEXTEND)},
        {Ctrl | Qt::Key_PageDown, [&c] { c.pageBottom(false); }},
        {CtrlShift | Qt::Key_PageDown, [&c] { c.pageBottom(true); }},
        {AltShift | Qt::Key_PageDown, send(SCI_PAGEDOWNRECTEXTEND)},
        {CtrlAltShift | Qt::Key_PageDown, [&c] { c.columnToPageBottom(); }},
        {None | Qt::Key_Home, send(SCI_HOME)},
        {Shift | Qt::Key_Home, extend(SCI_HOMEEXTEND, SCI_HOMERECTEXTEND)},
        {Ctrl | Qt::Key_Home, send(SCI_DOCUMENTSTART)},
        {CtrlShift | Qt::Key_Home, [&c] { c.editorEdge(true); }},
        {AltShift | Qt::Key_Home, send(SCI_HOMERECTEXTEND)},
        {CtrlAltShift | Qt::Key_Home, [&c] { c.columnTo(0); }},
        {None | Qt::Key_End, send(SCI_LINEEND)},
        {Shift | Qt::Key_End, extend(SCI_LINEENDEXTEND, SCI_LINEENDRECTEXTEND)},
        {Ctrl | Qt::Key_End, send(SCI_DOCUMENTEND)},
        {CtrlShift | Qt::Key_End, [&c] { c.editorEdge(false); }},
        {AltShift | Qt::Key_End, send(SCI_LINEENDRECTEXTEND)},
        {CtrlAltShift | Qt::Key_End, [this, &c] { c.columnTo(int(SendScintilla(SCI_GETLINECOUNT) - 1)); }},
        // Editing
        {None | Qt::Key_Insert, [&c] { c.toggleOverwrite(); }},
        {Ctrl | Qt::Key_Insert, send(SCI_COPY)},
        {Ctrl | Qt::Key_C, send(SCI_COPY)},
        {Shift | Qt::Key_Insert, send(SCI_PASTE)},
        {Ctrl | Qt::Key_V, send(SCI_PASTE)},
        {Shift | Qt::Key_Delete, send(SCI_CUT)},
        {Ctrl | Qt::Key_X, send(SCI_CUT)},
        {None | Qt::Key_Delete, send(SCI_CLEAR)},
        {None | Qt::Key_Backspace, send(SCI_DELETEBACK)},
        {Shift | Qt::Key_Backspace, send(SCI_DELETEBACK)},
        {Ctrl | Qt::Key_Backspace, send(SCI_DELWORDLEFT)},
        {Ctrl | Qt::Key_T, send(SCI_DELWORDRIGHT)},
        {Ctrl | Qt::Key_Y, send(SCI_LINEDELETE)},
        {CtrlShift | Qt::Key_Y, send(SCI_DELLINERIGHT)},
        {Alt | Qt::Key_Backspace, send(SCI_UNDO)},
        {Ctrl | Qt::Key_Z, send(SCI_UNDO)},
        {AltShift | Qt::Key_Backspace, send(SCI_REDO)},
        {CtrlShift | Qt::Key_Z, send(SCI_REDO)},
        {None | Qt::Key_Return, [this] { lineBreak(); }},
        {Ctrl | Qt::Key_M, [this] { lineBreak(); }},
        {Ctrl | Qt::Key_N, [&c] { c.insertLine(); }},
        {Ctrl | Qt::Key_A, send(SCI_SELECTALL)},
        {CtrlShift | Qt::Key_I, [this, &c] { c.blockIndent(int(SendScintilla(SCI_GETINDENT))); }},
        {CtrlShift | Qt::Key_U, [this, &c] { c.blockIndent(-int(SendScintilla(SCI_GETINDENT))); }},
        {None | Qt::Key_Tab, [&c] { c.smartTab(); }},
        {Shift | Qt::Key_Tab, send(SCI_BACKTAB)},
        {CtrlShift | Qt::Key_N, [&c] { c.setSelectionMode(Mode::Normal); }},
        {CtrlShift | Qt::Key_C, [&c] { c.setSelectionMode(Mode::Column); }},
        {CtrlShift | Qt::Key_L, [&c] { c.setSelectionMode(Mode::Line); }},
        {CtrlShift | Qt::Key_B, [&c] { c.matchBracket(); }},
        {Alt | Qt::Key_M, [&c] { c.toggleMarkup(); }},
        // Fold and unfold at the caret: Alt+Shift with minus or plus, on the keypad or the main block.
        {AltShift | Qt::Key_Minus, [&c] { c.foldCurrent(true); }},
        {AltShift | Qt::Key_Underscore, [&c] { c.foldCurrent(true); }},
        {AltShift | Qt::Key_Plus, [&c] { c.foldCurrent(false); }},
        {AltShift | Qt::Key_Equal, [&c] { c.foldCurrent(false); }},
    };
    // Each pair is stored under the integer form of its QKeyCombination, the same key that find
    // computes.
    for (const auto &[keys, command] : table)
        m_keyMap.bind(keys, command);

    // Bookmarks and fold levels on the digit keys.
    for (int n = 0; n <= 9; ++n) {
        // Qt::Key_0 to Qt::Key_9 are consecutive codes, so n = 3 gives Qt::Key_3. On X11,
        // Ctrl+Shift+3 can arrive as the symbol above the digit. Because Ctrl is held, normalise
        // maps it back to Qt::Key_3 through the physical key table, and it matches here. Keypad
        // digits keep their keypad flag, so they never match these bindings.
        const auto digit = Qt::Key(Qt::Key_0 + n);
        // Ctrl+digit jumps to bookmark n; ten bookmarks, 0 to 9, share the same numbering as
        // setMarker.
        m_keyMap.bind(Ctrl | digit, [&c, n] { c.gotoMarker(n); });
        m_keyMap.bind(CtrlShift | digit, [&c, n] { c.setMarker(n); });
        // Alt+Shift+0 passes level 0, which unfolds everything; Alt+Shift+1 through 9 fold ever
        // deeper levels.
        m_keyMap.bind(AltShift | digit, [&c, n] { c.foldLevel(n); });
    }
}
