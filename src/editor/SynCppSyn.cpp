// Token classes of the highlighter: comment, preprocessor, reserved word, number, string; the rest plain.
#include "editor/SynCppSyn.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QPalette>

constexpr HtmlExport::Rgb kGreen = 0x008000, kBlue = 0x0000FF, kRed = 0xFF0000;

namespace {

enum class TokenClass { Plain, Comment, Preprocessor, Keyword, Number, String };

TokenClass classOf(int style)
{
    switch (style & 0x3F) {
    case QsciLexerCPP::Comment:
    case QsciLexerCPP::CommentLine:
    case QsciLexerCPP::CommentDoc:
    case QsciLexerCPP::CommentLineDoc:
    case QsciLexerCPP::CommentDocKeyword:
    case QsciLexerCPP::CommentDocKeywordError:
    case QsciLexerCPP::PreProcessorComment:
    case QsciLexerCPP::PreProcessorCommentLineDoc:
        return TokenClass::Comment;
    case QsciLexerCPP::PreProcessor:
        return TokenClass::Preprocessor;
    case QsciLexerCPP::Keyword:
        return TokenClass::Keyword;
    case QsciLexerCPP::Number:
        return TokenClass::Number;
    case QsciLexerCPP::DoubleQuotedString:
    case QsciLexerCPP::SingleQuotedString:
    case QsciLexerCPP::UnclosedString:
    case QsciLexerCPP::VerbatimString:
    case QsciLexerCPP::RawString:
        return TokenClass::String;
    default:
        return TokenClass::Plain;
    }
}

} // namespace

SynCppSyn::SynCppSyn(const QFont &font, QObject *parent) : QsciLexerCPP(parent)
{
    setObjectName(QStringLiteral("SynCppSyn1"));
    setAutoIndentStyle(QsciScintilla::AiMaintain);
    applyLooks(font);
}

QColor SynCppSyn::commentColour()
{
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

HtmlExport::Look SynCppSyn::lookOf(int style)
{
    switch (classOf(style)) {
    case TokenClass::Comment:
        return {commentColour().rgb() & 0xFFFFFF, false, true};
    case TokenClass::Preprocessor:
        return {kGreen, true};
    case TokenClass::Keyword:
        return {kBlue, true};
    case TokenClass::Number:
        return {kRed};
    case TokenClass::String:
        return {kGreen};
    case TokenClass::Plain:
        break;
    }
    return {};
}

void SynCppSyn::applyLooks(const QFont &font)
{
    setDefaultFont(font);
    setDefaultColor(Qt::black);
    setDefaultPaper(Qt::white);
    setPaper(Qt::white, -1);
    // Every style the lexer knows, so that no style keeps QScintilla's own colours.
    for (int style = 0; style < 64; ++style) {
        if (description(style).isEmpty() && style != 0)
            continue;
        const HtmlExport::Look look = lookOf(style);
        QFont f = font;
        f.setBold(look.bold);
        f.setItalic(look.italic);
        f.setUnderline(look.underline);
        f.setStrikeOut(look.strikeOut);
        setFont(f, style);
        setColor(QColor::fromRgb(look.colour), style);
    }
}
