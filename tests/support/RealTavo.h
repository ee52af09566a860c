// The real program, build/tavo, in a program folder of its own on a real X server, used through
// its menus with the mouse and keyboard as a pupil would.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class RealTavo
{
public:
    // Starts a copy of the executable (so that first.cpp lands beside it) on document, in the
    // document's folder, and waits for its window, whose title is the document's path.
    explicit RealTavo(const QString &document);
    ~RealTavo();

    bool started() const { return !m_window.isEmpty(); }
    QString programDir() const { return m_programDir.path() + QLatin1Char('/'); }

    // Opens the menu that lies `right` titles after "Файл" and picks its item number `down`
    // (separators not counted).
    void menu(int right, int down) const;
    // "Остановить программу при закрытии" of the editor's pop-up menu: the last item but one,
    // above "Проверить на тестах".
    void popupKeepWindowOpen() const;
    void save() const { menu(0, 4); }
    // Takes the name that the save dialog proposes.
    void acceptProposedName() const { key({QStringLiteral("Return")}); }
    // Answers "Да" to the question whether to replace the file, by the button's mnemonic
    // letter, which the question box takes without Alt.
    void confirmReplace() const { key({QStringLiteral("Cyrillic_de")}); }

private:
    void click(int x, int y, int button) const;
    void key(const QStringList &keys) const;

    QTemporaryDir m_programDir;
    std::unique_ptr<QProcess> m_process;
    QString m_title; // the window title as xdotool matches it
    QString m_window;
};
