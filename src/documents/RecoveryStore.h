// The recovery folder: where copies live, which running TAVO keeps which of them, and reading,
// writing and removing them.
#pragma once

#include "documents/RecoveryCopy.h"

#include <QHash>
#include <QString>
#include <optional>

class RecoveryStore
{
public:
    // Opens the folder (created with mode 700 when missing) and takes this program's lock there.
    explicit RecoveryStore(const QString &folder = defaultFolder());
    // Lets the locks go; this program's lock file goes too when none of its copies is left.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // $XDG_STATE_HOME/tavo/recovery, by default ~/.local/state/tavo/recovery.
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // A name for a new copy of this program, unused so far.
    QString newCopyPath();

    // Every copy in the folder and who keeps it. liveCopy is the open document's own copy. A copy
    // whose program has ended is taken over: this program keeps it from now on, so no other TAVO
    // started meanwhile offers it too. Only the headers are read: read() checks a whole copy.
    QList<RecoveryCopy::Found> scan(const QString &liveCopy = {});

    // The copy's header and bytes; none when it cannot be read or is damaged.
    static std::optional<RecoveryCopy::Copy> read(const QString &path);
    // Writes the copy completely beside path, with mode 600, syncs it to the disk and only then
    // puts it in place of path. Throws TavoError.
    static void write(const QString &path, const QByteArray &header, const QByteArray &text);
    // Bytes free for this user in the folder's file system.
    qint64 freeSpace() const;

    void remove(const QString &path);
    // Moves a damaged copy into the folder "damaged", where it is neither offered nor counted.
    void setAside(const QString &path);
    // Takes a copy over as this program's own, under a new name. Returns the new name.
    QString adopt(const QString &path);

private:
    bool locked(const QString &owner);
    static QString ownerOf(const QString &path);
    // The lock file of a program, by its id.
    QString lockPath(const QString &owner) const;
    // Whether any copy of that program is left in the folder.
    bool hasCopies(const QString &owner) const;
    void dropLockWhenUnused(const QString &owner);

    QString m_folder;
    QString m_id;
    int m_next = 0;
    // Lock files held: this program's own and those of ended programs whose copies it took over.
    QHash<QString, int> m_locks;
};
