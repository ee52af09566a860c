// Qt's own file dialogs (not the desktop's), so that they always come in Russian.
#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

// Splits on '|' and takes the pieces in pairs, a description followed by its pattern. A trailing
// description with no pattern after it is dropped, because the loop needs i + 1 to be in range.
// For example, "СИ|*.c;*.h" gives the one filter "СИ (*.c *.h)".
QString FileDialogs::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // "*.*" means every file, also one without a dot in its name.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Semicolons between patterns become spaces, because Qt separates the patterns of one
        // filter with spaces and separates whole filters with ";;".
        out << QStringLiteral("%1 (%2)").arg(parts[i], pattern.replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget *parent) : m_parent(parent) {}

    std::optional<QString> open(const QString &filter) override
    {
        return run(dialog(m_open, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen), filter, false);
    }
    std::optional<QString> save(const QString &filter, const QString &proposedName) override
    {
        QFileDialog &d = dialog(m_save, QStringLiteral("SaveDialog1"), QFileDialog::AcceptSave);
        // The dialog is reused, so this option is set again on every call. Otherwise a proposed
        // name from one save would leave the overwrite question switched on for the next save
        // without one.
        d.setOption(QFileDialog::DontConfirmOverwrite, proposedName.isEmpty());
        if (!proposedName.isEmpty())
            d.selectFile(proposedName);
        return run(d, filter, false);
    }
    // The export dialog proposes "File_export_html" at first, later the name confirmed last.
    std::optional<QString> saveHtml() override
    {
        // This is checked before dialog() creates the dialog. So only the very first call fills in
        // the default name; later calls keep whatever run() left selected.
        const bool fresh = !m_html;
        QFileDialog &d = dialog(m_html, QStringLiteral("SaveDialog_html"), QFileDialog::AcceptSave);
        if (fresh)
            d.selectFile(QStringLiteral("File_export_html"));
        // keepName is true only here, so only the html dialog remembers the last chosen name for
        // next time.
        return run(d, QStringLiteral("Файлы (*.html)|*.html"), true);
    }

private:
    // Dialogs are made at their first use: building one costs more than the whole start-up.
    QFileDialog &dialog(std::unique_ptr<QFileDialog> &slot, const QString &name, QFileDialog::AcceptMode mode)
    {
        // Each dialog is built once and kept in its slot, so later calls reuse it.
        // DontConfirmOverwrite is only the starting value here; save() sets it afresh on each
        // call.
        if (!slot) {
            slot = std::make_unique<QFileDialog>(m_parent);
            slot->setObjectName(name);
            slot->setOption(QFileDialog::DontUseNativeDialog);
            slot->setOption(QFileDialog::DontConfirmOverwrite);
            slot->setOption(QFileDialog::HideNameFilterDetails);
            slot->setAcceptMode(mode);
            slot->setFileMode(QFileDialog::AnyFile);
        }
        return *slot;
    }

    static std::optional<QString> run(QFileDialog &dialog, const QString &filter, bool keepName)
    {
        dialog.setNameFilter(qtFilter(filter));
        // A cancel and an accepted dialog with nothing selected both give no name.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        // The selection is reset after each accepted choice. It is either cleared or cut to the
        // bare name after the last '/': "/home/u/a.html" keeps "a.html".
        dialog.selectFile(keepName ? chosen.section(QLatin1Char('/'), -1) : QString());
        return chosen;
    }

    QWidget *m_parent;
    std::unique_ptr<QFileDialog> m_open;
    std::unique_ptr<QFileDialog> m_save;
    std::unique_ptr<QFileDialog> m_html;
};

} // namespace

std::unique_ptr<FileDialogs> FileDialogs::create(QWidget *parent) { return std::make_unique<QtFileDialogs>(parent); }
