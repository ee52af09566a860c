// Terminal lookup by desktop session and the fallback list, and each terminal's command form.
#include "toolchain/TerminalLookup.h"

#include "toolchain/ExecutableLookup.h"

#include <QFileInfo>

namespace TerminalLookup {
namespace {

struct Form
{
    const char *name;
    QStringList options;
};

// Each one from its manual page: the options before an argument list that the terminal runs as
// given, in a process that lasts as long as the command. Without "--wait", "--disable-factory",
// "--disable-server", "--nofork", "--no-dbus" or "--new-process" these pass the window to a
// running instance and return at once, so a wait for the compile would not wait for it.
const Form kForms[] = {
    {"gnome-terminal", {QStringLiteral("--wait"), QStringLiteral("--")}},
    {"mate-terminal", {QStringLiteral("--disable-factory"), QStringLiteral("-x")}},
    {"xfce4-terminal", {QStringLiteral("--disable-server"), QStringLiteral("-x")}},
    {"konsole", {QStringLiteral("--nofork"), QStringLiteral("-e")}},
    {"terminator", {QStringLiteral("--no-dbus"), QStringLiteral("-x")}},
    {"tilix", {QStringLiteral("--new-process"), QStringLiteral("-e")}},
    // kitty runs the words that follow its options; without --single-instance it is its own process.
    {"kitty", {}},
    {"alacritty", {QStringLiteral("-e")}},
};

} // namespace

QStringList candidates(const QString &desktopSession)
{
    const QString session = desktopSession.toLower();
    QStringList names;
    if (session.contains(QLatin1String("kde")))
        names << QStringLiteral("konsole");
    else if (session == QLatin1String("gnome"))
        names << QStringLiteral("gnome-terminal");
    else if (session == QLatin1String("windowmaker"))
        names << QStringLiteral("aterm") << QStringLiteral("wterm");
    else if (session == QLatin1String("xfce"))
        names << QStringLiteral("xfce4-terminal");
    names << QStringLiteral("x-terminal-emulator") << QStringLiteral("xterm") << QStringLiteral("aterm")
          << QStringLiteral("wterm") << QStringLiteral("rxvt") << QStringLiteral("xfce4-terminal");
    return names;
}

QString find(const QString &desktopSession, const QString &pathVariable)
{
    for (const QString &name : candidates(desktopSession))
        if (!ExecutableLookup::inPath(name, pathVariable).isEmpty())
            return name;
    return {};
}

QString realProgram(const QString &executable)
{
    const QString real = QFileInfo(executable).canonicalFilePath();
    if (real.isEmpty())
        return {};
    // The wrappers turn xterm's options into the terminal's own and may not keep a word list
    // intact; the terminal beside them is started directly instead.
    const QLatin1String suffix(".wrapper");
    if (real.endsWith(suffix)) {
        const QFileInfo wrapped(real.chopped(suffix.size()));
        if (wrapped.isFile() && wrapped.isExecutable())
            return wrapped.canonicalFilePath();
    }
    return real;
}

QStringList arguments(const QString &terminal, const QStringList &words, const Font &font)
{
    const QString name = QFileInfo(terminal).fileName();
    for (const Form &form : kForms)
        if (name == QLatin1String(form.name))
            return form.options + words;
    // xterm's default bitmap font shows Cyrillic as blanks where no Unicode bitmap fonts are
    // installed, and outside a UTF-8 locale it does not read UTF-8 at all: a pupil's Russian
    // output would vanish. A scalable face (FreeType) and UTF-8 mode show it.
    static const QStringList kXterms = {QStringLiteral("xterm"), QStringLiteral("uxterm"),
                                        QStringLiteral("lxterm")};
    if (kXterms.contains(name)) {
        QStringList options;
        if (!font.face.isEmpty() && font.points > 0)
            options << QStringLiteral("-fa") << font.face << QStringLiteral("-fs")
                    << QString::number(font.points);
        // "+lc" keeps a non-UTF-8 locale (LANG=C) from turning UTF-8 mode off again.
        return options + QStringList{QStringLiteral("+lc"), QStringLiteral("-u8"), QStringLiteral("-e")} +
               words;
    }
    return QStringList{QStringLiteral("-e")} + words;
}

} // namespace TerminalLookup
