// The real program driven through xdotool.
#include "support/RealTavo.h"

#include "support/X11Session.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

void run(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// xdotool matches titles with POSIX extended expressions, where only these characters are special.
QString titlePattern(const QString &title)
{
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

} // namespace

RealTavo::RealTavo(const QString &document)
{
    const QString exe = m_programDir.path() + QStringLiteral("/tavo");
    QFile::copy(QStringLiteral(TAVO_EXE), exe);
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(QStringLiteral(TAVO_SOURCE_DIR "/resources/key_ccpp.ini"),
                programDir() + QStringLiteral("key_ccpp.ini"));
    m_process = X11Session::start(exe, {document}, QFileInfo(document).path());
    m_title = titlePattern(document);
    m_window = X11Session::waitForWindow(m_title);
    // A window that has just appeared may not take a click yet on a busy machine.
    QThread::msleep(500);
}

RealTavo::~RealTavo()
{
    X11Session::stop(*m_process);
}

void RealTavo::menu(int right, int down) const
{
    click(20, 8, 1);
    QStringList keys(right, QStringLiteral("Right"));
    // A menu reached with Right opens with its first item already chosen.
    keys += QStringList(right > 0 ? down - 1 : down, QStringLiteral("Down"));
    key(keys + QStringList{QStringLiteral("Return")});
}

void RealTavo::popupKeepWindowOpen() const
{
    click(400, 120, 3);
    key({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
}

void RealTavo::click(int x, int y, int button) const
{
    // Looked up again each time rather than kept: once, under load, the first click went to a
    // window id that no longer existed (BadWindow) and every later key went astray.
    const QString window = X11Session::waitForWindow(m_title);
    run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
         QString::number(y), QStringLiteral("click"), QString::number(button)});
    QThread::msleep(300);
}

void RealTavo::key(const QStringList &keys) const
{
    run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
    QThread::msleep(300);
}
