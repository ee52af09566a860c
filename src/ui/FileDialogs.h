// The file dialogs of the main window behind one small interface, which tests replace.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QWidget;

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // OpenDialog1 with the given filter ("text|pattern|text|pattern"); the chosen name, or none.
    virtual std::optional<QString> open(const QString &filter) = 0;
    // SaveDialog1 with the given filter. With no proposed name it starts empty and never asks
    // before overwriting; a proposed name (a full path) is filled in, and replacing an existing
    // file then takes the dialog's own confirmation.
    virtual std::optional<QString> save(const QString &filter, const QString &proposedName) = 0;
    // SaveDialog_html: proposes "File_export_html" at first, later the name confirmed last.
    virtual std::optional<QString> saveHtml() = 0;

    // The dialogs the program shows: created once, reused, in Russian.
    static std::unique_ptr<FileDialogs> create(QWidget *parent);

    // "СИ|*.c|Все(*.*)|*.*" in the form Qt's dialogs take: "СИ (*.c);;Все(*.*) (*)".
    static QString qtFilter(const QString &filter);
};
