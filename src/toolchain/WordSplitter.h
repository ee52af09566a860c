// Splitting a command line into words, as the process runners do before they start a child.
#pragma once

#include <QString>
#include <QStringList>

namespace WordSplitter {

// The runner's words: white space (space, tab, LF, CR) outside quotes separates them; a double
// or single quote opens a stretch that the same quote closes; quotes stay in the word, except an
// outer pair of the same quote around the whole word; empty words are dropped.
QStringList split(const QString &commandLine);

// The same words with every quote that opens or closes a stretch removed, the way a shell removes
// quotes but without reading anything else: what a terminal window is given to run.
QStringList arguments(const QString &commandLine);

} // namespace WordSplitter
