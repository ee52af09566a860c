// The C/C++ highlighter: the five token classes and their looks, for the editor and the export.
#pragma once

#include "documents/HtmlExport.h"

#include <Qsci/qscilexercpp.h>

class SynCppSyn : public QsciLexerCPP
{
    Q_OBJECT
public:
    SynCppSyn(const QFont &font, QObject *parent);

    // The look of a style number of this lexer, as the editor draws it.
    static HtmlExport::Look lookOf(int style);
    // Applies the looks (and the font) to every style.
    void applyLooks(const QFont &font);

    // The desktop's grey-text colour: the palette's colour for text that cannot be used.
    static QColor commentColour();
};
