// The C/C++ highlighter: the five token classes and their looks, for the editor and the export.
#pragma once

#include "documents/HtmlExport.h"
#include "documents/LexCheckpoints.h"

#include <Qsci/qscilexercustom.h>

#include <QTimer>

class SynCppSyn : public QsciLexerCustom
{
    Q_OBJECT
public:
    SynCppSyn(const QFont &font, QObject *parent);

    const char *language() const override;
    QString description(int style) const override;
    const char *wordCharacters() const override;
    void setEditor(QsciScintilla *editor) override;

    // The look of a style number of this lexer, as the editor draws it.
    static HtmlExport::Look lookOf(int style);
    // Applies the looks (and the font) to every style.
    void applyLooks(const QFont &font);

    // The desktop's grey-text colour: the palette's colour for text that cannot be used.
    static QColor commentColour();

    // Styles and fold levels are right from `from` to `to` afterwards, also where a jump passed
    // over text: for whoever reads them (the export, bracket matching, folding by level).
    void ensureStyled(long from, long to);
    // Styles the lines on screen that a jump passed over; called before the editor paints.
    void styleVisible();
    // Text that a jump left unstyled, waiting to be styled a slice at a time.
    qsizetype unstyledBytes() const;

protected:
    // Scintilla asks for styles from a line start up to end.
    void styleText(int start, int end) override;

private:
    long length() const;
    long lineStart(long pos) const;
    long startOfLine(long line) const;
    long nextLineStart(long pos) const;
    std::pair<long, long> shown(long margin) const;
    QByteArrayView bytes(qsizetype from, qsizetype to) const;
    void styleRange(long from, long to);
    void fillGap(long from, long to);
    void fillSomeGaps();
    void fillGapsWithin(long from, long to);
    void edited(int position, int type, int length);

    LexCheckpoints m_points;
    // [from, to) ranges, line starts both, that Scintilla holds for styled but are not.
    QList<std::pair<long, long>> m_gaps;
    QTimer m_filler;
    bool m_forced = false;
    QByteArray m_styles;
    QList<int> m_levels;
};
