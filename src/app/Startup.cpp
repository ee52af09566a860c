// Start-up of the application.
#include "app/Startup.h"

#include "app/QuitOnSignal.h"

#include "common/SharedState.h"
#include "ui/DocumentRecovery.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <climits>
#include <unistd.h>

namespace Startup {

QString runningExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QCoreApplication::applicationFilePath();
    return QFile::decodeName(QByteArray(buffer, n));
}

void installTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

std::unique_ptr<TForm1> createWindows(const QStringList &arguments, const QString &exePath)
{
    auto form1 = std::make_unique<TForm1>(arguments, exePath);
    Form2 = new TForm2(form1.get());
    Form4 = new TForm4(form1.get());
    Form5 = new TForm5(form1.get());
    Form6 = new TForm6(form1.get());
    new DocumentRecovery(form1.get());
    return form1;
}

int run(int argc, char **argv)
{
    // The command line has no options: a file named "-reverse" or "-style" is the pupil's file,
    // so Qt is shown none of the words, lest it take them for its own and drop them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVO"));

    installTranslations();
    QuitOnSignal::install();

    const std::unique_ptr<TForm1> form1 = createWindows(arguments, runningExecutable());
    form1->showMaximized();
    // Asked once the window is up, and only when there is unsaved work to give back.
    auto *recovery = form1->findChild<DocumentRecovery *>();
    QTimer::singleShot(0, recovery, [recovery] { recovery->offerAtStartup(); });
    return QApplication::exec();
}

} // namespace Startup
