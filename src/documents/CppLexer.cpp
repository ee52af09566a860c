// One pass over the bytes: token classes, the state at each line start and fold levels together.
#include "documents/CppLexer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace CppLexer {
namespace {

// The class of a byte picks the branch in code(); bytes given no class stay Other and are stepped
// over one at a time.
enum CharClass : quint8 {
    Other,
    Space,
    Newline,
    WordStart,
    Digit,
    Dot,
    DoubleQuote,
    SingleQuote,
    Slash,
    Hash,
    OpenBrace,
    CloseBrace,
    Backslash,
};

// '\r' is Space, so in CR LF only the LF ends a line; later assignments override earlier ones.
constexpr std::array<quint8, 256> makeClasses()
{
    std::array<quint8, 256> c{};
    for (int b = 0x80; b < 256; ++b)
        c[b] = WordStart; // any byte of a UTF-8 letter
    for (int b = 'a'; b <= 'z'; ++b)
        c[b] = WordStart;
    for (int b = 'A'; b <= 'Z'; ++b)
        c[b] = WordStart;
    for (int b = '0'; b <= '9'; ++b)
        c[b] = Digit;
    c['_'] = c['$'] = WordStart;
    c[' '] = c['\t'] = c['\r'] = c['\v'] = c['\f'] = Space;
    c['\n'] = Newline;
    c['.'] = Dot;
    c['"'] = DoubleQuote;
    c['\''] = SingleQuote;
    c['/'] = Slash;
    c['#'] = Hash;
    c['{'] = OpenBrace;
    c['}'] = CloseBrace;
    c['\\'] = Backslash;
    return c;
}
constexpr std::array<quint8, 256> kClass = makeClasses();

// Characters that go on a word once it has started; "$" only starts one.
constexpr std::array<bool, 256> makeWordChars()
{
    // Letters, digits, '_' and every byte from 0x80 go on a word.
    std::array<bool, 256> w{};
    for (int b = 0; b < 256; ++b)
        w[b] = (kClass[b] == WordStart || kClass[b] == Digit) && b != '$';
    return w;
}
constexpr std::array<bool, 256> kWord = makeWordChars();

// Must stay in sorted byte order, because isKeyword searches it with binary_search. A new entry
// must also pass the filter in word(): 2 to 16 bytes long, first letter a to y.
constexpr std::string_view kKeywords[] = {
    "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char", "class",
    "compl", "const", "const_cast", "continue", "default", "delete", "do", "double", "dynamic_cast", "else",
    "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
    "long", "mutable", "namespace", "new", "not", "not_eq", "operator", "or", "or_eq", "private",
    "protected", "public", "register", "reinterpret_cast", "return", "short", "signed", "sizeof", "static",
    "static_cast", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typeid",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor",
    "xor_eq"};

// CR counts as space here too, so a line holding only "  \r" is white.
bool isSpace(char c)
{
    return kClass[uchar(c)] == Space;
}

// The length is compared first, so memcmp never reads past either side.
bool equals(const char *p, qsizetype n, std::string_view word)
{
    return qsizetype(word.size()) == n && std::memcmp(p, word.data(), size_t(n)) == 0;
}

// t holds n bytes. styles, when not null, gets one byte per text byte, and levels gets one int per
// line. s carries the mode, level and raw delimiter across calls. levelNext is the level the next
// line starts at, moved by braces, fold directives and multi-line comments.
struct Scanner
{
    const char *t;
    qsizetype n;
    char *styles;
    int *levels;
    State s;
    qsizetype line = 0;       // lines ended so far
    qsizetype lineStart = 0;  // where the current line starts
    int levelNext = kLevelBase;
    bool lineHasCode = false;  // a token other than a comment stands before, on this line
    bool commentFromEarlierLine = false;

    // With styles null, nothing is painted, so the same scan serves calls that want only fold
    // levels.
    void paint(qsizetype from, qsizetype to, Style style)
    {
        if (styles && to > from)
            std::memset(styles + from, style, size_t(to - from));
    }

    // A backslash at i that joins the next line to this one: the index of that line feed, or -1.
    qsizetype continuationAt(qsizetype i) const
    {
        // Only a backslash directly before LF or CR LF joins lines; a space after it breaks the
        // join.
        if (i + 1 < n && t[i + 1] == '\n')
            return i + 1;
        if (i + 2 < n && t[i + 1] == '\r' && t[i + 2] == '\n')
            return i + 2;
        return -1;
    }

    qsizetype lineEnd(qsizetype i) const
    {
        // Gives n when no LF remains.
        const void *f = std::memchr(t + i, '\n', size_t(n - i));
        return f ? static_cast<const char *>(f) - t : n;
    }

    // Packs the line's word: s.level, the level it started at, in the low bits, and the clamped
    // next level shifted up 16. kLevelWhite is set when only space precedes end, and kLevelHeader
    // when the next level is higher. For example, "int f() {" starting at L gives L | (L+1)<<16 |
    // kLevelHeader.
    void levelWord(qsizetype end)
    {
        qsizetype i = lineStart;
        while (i < end && isSpace(t[i]))
            ++i;
        const int next = std::clamp(levelNext, kLevelBase, kLevelNumberMask);
        int word = s.level | (next << 16);
        if (i == end)
            word |= kLevelWhite;
        if (s.level < next)
            word |= kLevelHeader;
        levels[line] = word;
    }

    // The line feed at i ends the line; the next one starts in mode.
    void endLine(qsizetype i, State::Mode mode)
    {
        // The word is written before line moves on, since levelWord indexes by line. The clamp
        // keeps an extra '}' from taking the level below kLevelBase.
        if (levels)
            levelWord(i);
        ++line;
        lineStart = i + 1;
        s.mode = mode;
        levelNext = std::clamp(levelNext, kLevelBase, kLevelNumberMask);
        s.level = levelNext;
        lineHasCode = false;
        // A line that starts inside a block comment marks it, so the close lowers the level once.
        commentFromEarlierLine = mode == State::BlockComment;
    }

    // A block comment whose body starts at i; returns where scanning goes on. Line feeds inside
    // are the comment's; the line that opens a comment going on to later lines opens a fold.
    qsizetype blockComment(qsizetype from, qsizetype i, bool inDirective)
    {
        // Each round handles one line. A '*' before the line's LF may close the comment. With none
        // left on the line, the line is painted with its LF and ended in a comment mode.
        for (;;) {
            const char *star = static_cast<const char *>(std::memchr(t + i, '*', size_t(n - i)));
            const qsizetype e = lineEnd(i);
            if (star && star - t < e) {
                const qsizetype at = star - t;
                if (at + 1 < n && t[at + 1] == '/') {
                    paint(from, at + 2, Comment);
                    if (commentFromEarlierLine && !inDirective)
                        --levelNext;
                    commentFromEarlierLine = false;
                    s.mode = inDirective ? State::Directive : State::Code;
                    return at + 2;
                }
                i = at + 1;
                continue;
            }
            // The text ending inside the comment keeps the comment mode in s, so the next call
            // resumes it.
            if (e == n) {
                paint(from, n, Comment);
                s.mode = inDirective ? State::DirectiveComment : State::BlockComment;
                return n;
            }
            paint(from, e + 1, Comment);
            if (!inDirective && !commentFromEarlierLine)
                ++levelNext;
            endLine(e, inDirective ? State::DirectiveComment : State::BlockComment);
            from = i = e + 1;
            commentFromEarlierLine = true;
        }
    }

    // A line comment from `from` to the line's end; a backslash at the end carries it on.
    qsizetype lineComment(qsizetype from)
    {
        // The LF is painted as comment. A backslash as the last byte before LF or CR LF starts the
        // next line in LineComment mode, and resume() paints that whole line as comment too.
        const qsizetype e = lineEnd(from);
        if (e == n) {
            paint(from, n, Comment);
            return n;
        }
        paint(from, e + 1, Comment);
        qsizetype b = e - 1;
        if (b >= from && t[b] == '\r')
            --b;
        endLine(e, b >= from && t[b] == '\\' ? State::LineComment : State::Code);
        return e + 1;
    }

    // A string or character literal painted from `from`, its body starting at i. A backslash
    // escapes the next byte or joins the next line; a line feed ends the literal.
    qsizetype quoted(qsizetype from, qsizetype i, char quote, State::Mode mode)
    {
        // A backslash skips the byte after it, so \" does not close. An unclosed literal ends at
        // the LF and the next line is Code; only a backslash line join carries the literal on.
        for (; i < n; ++i) {
            const char c = t[i];
            if (c == quote) {
                paint(from, i + 1, String);
                s.mode = State::Code;
                return i + 1;
            }
            if (c == '\n') {
                paint(from, i + 1, String);
                endLine(i, State::Code);
                return i + 1;
            }
            if (c == '\\') {
                if (const qsizetype nl = continuationAt(i); nl >= 0) {
                    paint(from, nl + 1, String);
                    // mode, StringLiteral or CharLiteral, tells resume() which quote goes on.
                    endLine(nl, mode);
                    return nl + 1;
                }
                ++i;
            }
        }
        paint(from, n, String);
        return n;
    }

    // A raw string's body from i, up to ")delimiter\"".
    qsizetype raw(qsizetype from, qsizetype i)
    {
        // Only ')' followed by the stored delimiter and '"' closes. For example, R"x(a)b)x" ends
        // at ")x\"". Line ends inside keep RawString mode, with the delimiter held in s.
        for (;;) {
            const char *close = static_cast<const char *>(std::memchr(t + i, ')', size_t(n - i)));
            const qsizetype e = lineEnd(i);
            if (close && close - t < e) {
                const qsizetype at = close - t;
                const qsizetype end = at + 1 + s.delimiterLength;
                // end < n is checked first, so the memcmp of delimiterLength bytes after ')' stays
                // inside the text.
                if (end < n && t[end] == '"' && std::memcmp(t + at + 1, s.delimiter, s.delimiterLength) == 0) {
                    paint(from, end + 1, String);
                    s.mode = State::Code;
                    return end + 1;
                }
                i = at + 1;
                continue;
            }
            if (e == n) {
                paint(from, n, String);
                s.mode = State::RawString;
                return n;
            }
            paint(from, e + 1, String);
            endLine(e, State::RawString);
            from = i = e + 1;
        }
    }

    // A directive's text from i, painted from `from`: up to the line's end, or further when a
    // backslash joins lines. Comments in it are comments, except inside its strings.
    qsizetype directive(qsizetype from, qsizetype i, bool include)
    {
        // The mode is set first, so text ending mid-directive leaves Directive for the next call.
        s.mode = State::Directive;
        while (i < n) {
            const char c = t[i];
            if (c == '\n') {
                paint(from, i + 1, Preprocessor);
                endLine(i, State::Code);
                return i + 1;
            }
            if (c == '\\') {
                if (const qsizetype nl = continuationAt(i); nl >= 0) {
                    paint(from, nl + 1, Preprocessor);
                    endLine(nl, State::Directive);
                    return nl + 1;
                }
                // A backslash that joins nothing skips the byte after it as well.
                i += 2;
                continue;
            }
            if (c == '"' || (c == '<' && include)) {
                const char close = c == '"' ? '"' : '>';
                for (++i; i < n && t[i] != '\n' && t[i] != close; ++i) {
                    if (t[i] == '\\' && c == '"' && i + 1 < n && t[i + 1] != '\n')
                        ++i;
                }
                if (i < n && t[i] == close)
                    ++i;
                continue;
            }
            // A line comment ends the directive. A block comment returns in Directive mode once it
            // closes, on whatever line that is, and the directive goes on after it; only text
            // ending inside the comment returns from here.
            if (c == '/' && i + 1 < n && (t[i + 1] == '*' || t[i + 1] == '/')) {
                paint(from, i, Preprocessor);
                if (t[i + 1] == '/')
                    return lineComment(i);
                commentFromEarlierLine = false;
                i = blockComment(i, i + 2, true);
                if (s.mode != State::Directive)
                    return i;
                from = i;
                continue;
            }
            ++i;
        }
        paint(from, n, Preprocessor);
        return n;
    }

    // "#" as the first token of a line: the directive's name opens or closes a fold.
    qsizetype hash(qsizetype i)
    {
        // Spaces and tabs may stand between '#' and the name. A bare "#" paints only up to its
        // spaces and leaves the line end to code().
        qsizetype j = i + 1;
        while (j < n && (t[j] == ' ' || t[j] == '\t'))
            ++j;
        if (j == n || t[j] == '\n' || (t[j] == '\r' && j + 1 < n && t[j + 1] == '\n')) {
            paint(i, j, Preprocessor);
            return j; // the line feed is plain text
        }
        // The name takes only lowercase letters and '_'. Every name starting with "if", and
        // "region", raises the level; every name starting with "end" lowers it; "else" and "elif"
        // leave it.
        qsizetype w = j;
        while (w < n && ((t[w] >= 'a' && t[w] <= 'z') || t[w] == '_'))
            ++w;
        const std::string_view name(t + j, size_t(w - j));
        if (name.starts_with("if") || name == "region")
            ++levelNext;
        else if (name.starts_with("end"))
            --levelNext;
        return directive(i, w, name.starts_with("include") || name == "import");
    }

    // Word bytes, '.', the digit separator '\'' and a sign after e, E, p or P go on a number. So
    // "1.5e-3", "0x1p+4" and "1'000" are each one token.
    qsizetype number(qsizetype i)
    {
        qsizetype j = i + 1;
        bool underscore = false;
        while (j < n) {
            const char c = t[j];
            if (kWord[uchar(c)]) {
                underscore |= c == '_';
                ++j;
            } else if (c == '.' || c == '\'') {
                ++j;
            } else if ((c == '+' || c == '-') &&
                       (t[j - 1] == 'e' || t[j - 1] == 'E' || t[j - 1] == 'p' || t[j - 1] == 'P')) {
                ++j;
            } else {
                break;
            }
        }
        // A number with "_" in it reads as a name.
        if (!underscore)
            paint(i, j, Number);
        return j;
    }

    // Before '"', a word of R, LR, uR, UR or u8R may open a raw string, and L, u, U or u8 opens a
    // string. Before '\'', L, u or U opens a character literal. Each literal is painted from the
    // prefix.
    qsizetype word(qsizetype i)
    {
        qsizetype j = i + 1;
        while (j < n && kWord[uchar(t[j])])
            ++j;
        const qsizetype len = j - i;
        const char *w = t + i;
        if (j < n && t[j] == '"') {
            const bool rawPrefix = w[len - 1] == 'R' && (len == 1 || equals(w, len, "LR") || equals(w, len, "uR") ||
                                                         equals(w, len, "UR") || equals(w, len, "u8R"));
            if (rawPrefix) {
                qsizetype k = j + 1;
                // The delimiter ends at '(' and may have at most 16 bytes; for R"abc( its length
                // is 3. Otherwise the word stays a word and code() takes the '"' as a plain
                // string.
                while (k < n && k - (j + 1) <= 16 && t[k] != '(' && t[k] != ')' && t[k] != '"' && t[k] != '\n')
                    ++k;
                if (k < n && t[k] == '(' && k - (j + 1) <= 16) {
                    s.delimiterLength = quint8(k - (j + 1));
                    std::memcpy(s.delimiter, t + j + 1, s.delimiterLength);
                    return raw(i, k + 1);
                }
            } else if (equals(w, len, "L") || equals(w, len, "u") || equals(w, len, "U") ||
                       equals(w, len, "u8")) {
                return quoted(i, j + 1, '"', State::StringLiteral);
            }
        } else if (j < n && t[j] == '\'' && (equals(w, len, "L") || equals(w, len, "u") || equals(w, len, "U"))) {
            return quoted(i, j + 1, '\'', State::CharLiteral);
        }
        // The length and first-letter checks cover every entry of kKeywords and skip the search
        // for most words. Without styles, nothing needs it.
        if (styles && len >= 2 && len <= 16 && w[0] >= 'a' && w[0] <= 'y' && isKeyword(QByteArrayView(w, len)))
            paint(i, j, Keyword);
        return j;
    }

    // Code from i to the end of the text.
    void code(qsizetype i)
    {
        while (i < n) {
            // A literal, comment or directive may have ended its line in a mode that goes on.
            if (s.mode != State::Code) {
                // For example, a call starting inside a block comment goes through resume() before
                // any token.
                i = resume(i);
                continue;
            }
            const char c = t[i];
            switch (kClass[uchar(c)]) {
            case Space:
                ++i;
                continue;
            case Newline:
                endLine(i, State::Code);
                ++i;
                continue;
            case WordStart:
                i = word(i);
                break;
            case Digit:
                i = number(i);
                break;
            case Dot:
                // A '.' before a digit starts a number, as in ".5".
                i = i + 1 < n && kClass[uchar(t[i + 1])] == Digit ? number(i) : i + 1;
                break;
            case DoubleQuote:
                i = quoted(i, i + 1, '"', State::StringLiteral);
                break;
            case SingleQuote:
                i = quoted(i, i + 1, '\'', State::CharLiteral);
                break;
            case Slash:
                if (i + 1 < n && t[i + 1] == '*') {
                    commentFromEarlierLine = false;
                    i = blockComment(i, i + 2, false);
                    continue; // a comment is no token of the line
                }
                if (i + 1 < n && t[i + 1] == '/') {
                    i = lineComment(i);
                    continue;
                }
                ++i;
                break;
            case Hash:
                if (!lineHasCode) {
                    i = hash(i);
                    continue;
                }
                ++i;
                break;
            case OpenBrace:
                // The change shows in this line's level word as the next level.
                ++levelNext;
                ++i;
                break;
            case CloseBrace:
                --levelNext;
                ++i;
                break;
            case Backslash:
                // A line joined by a backslash in code starts again in Code mode.
                if (const qsizetype nl = continuationAt(i); nl >= 0) {
                    endLine(nl, State::Code);
                    i = nl + 1;
                    continue;
                }
                ++i;
                break;
            default:
                ++i;
                break;
            }
            // A token that reached into the next line and ended at its start leaves that line bare.
            if (i > lineStart)
                lineHasCode = true;
        }
    }

    // Goes on with the construct that a line starts inside.
    qsizetype resume(qsizetype i)
    {
        // Each case runs to the construct's end or its line's end, and the loop repeats until Code
        // mode or the end of the text. A literal that goes on into this line and ends past its
        // start counts as code, so a later '#' opens no directive.
        while (i < n && s.mode != State::Code) {
            switch (s.mode) {
            case State::BlockComment:
                i = blockComment(i, i, false);
                break;
            case State::LineComment:
                i = lineComment(i);
                break;
            case State::StringLiteral:
                i = quoted(i, i, '"', State::StringLiteral);
                lineHasCode = i > lineStart;
                break;
            case State::CharLiteral:
                i = quoted(i, i, '\'', State::CharLiteral);
                lineHasCode = i > lineStart;
                break;
            case State::RawString:
                i = raw(i, i);
                lineHasCode = i > lineStart;
                break;
            case State::Directive:
                // include is false here, so <...> on a joined line is not stepped over.
                i = directive(i, i, false);
                break;
            case State::DirectiveComment:
                i = blockComment(i, i, true);
                if (s.mode == State::Directive)
                    i = directive(i, i, false);
                break;
            default:
                // An unknown mode is taken as code.
                s.mode = State::Code;
                break;
            }
        }
        return i;
    }
};

} // namespace

// The match is exact and case-sensitive.
bool isKeyword(QByteArrayView word)
{
    const std::string_view w(word.data(), size_t(word.size()));
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), w);
}

// This is the count of ints that lex writes to levels: one per LF, and one more for the last line
// when last is set.
qsizetype lineCount(QByteArrayView text, bool last)
{
    return qsizetype(std::count(text.begin(), text.end(), '\n')) + (last ? 1 : 0);
}

// styles, when given, must hold text.size() bytes and is first set to Plain; levels must hold
// lineCount(text, last) ints. state is what the previous call returned, so a text can be lexed in
// pieces that end at line ends.
State lex(QByteArrayView text, State state, char *styles, int *levels, bool last)
{
    Scanner sc{text.data(), text.size(), styles, levels, state};
    // A block comment open at the start marks its close to lower the level.
    sc.levelNext = state.level;
    sc.commentFromEarlierLine = state.mode == State::BlockComment;
    if (styles)
        std::memset(styles, Plain, size_t(text.size()));
    sc.code(0);
    // Only with last does the final line without an LF get its level word.
    if (levels && last)
        sc.levelWord(sc.n);
    State out = sc.s;
    // Only a raw string carries its delimiter into the next call.
    if (out.mode != State::RawString)
        out.delimiterLength = 0;
    return out;
}

} // namespace CppLexer
