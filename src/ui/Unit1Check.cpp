// The main window's check on tests: the command that saves, finds the tests and starts the check.
#include "ui/Unit1.h"

#include "common/SharedState.h"
#include "config/CheckSettings.h"
#include "toolchain/OutputGuard.h"
#include "toolchain/SourceNames.h"
#include "toolchain/TestDiscovery.h"
#include "ui/TestResultsPanel.h"

#include <QDir>

void TForm1::MenuItemCheckTestsClick()
{
    TestResultsPanel *panel = TestResultsPanel::of(this);
    // The panel is kept between checks; its words reach the status line once all the same.
    connect(panel, &TestResultsPanel::statusMessage, this, &TForm1::setStatusText, Qt::UniqueConnection);
    const auto say = [&](const QString &text) {
        setStatusText(text);
        panel->showMessage(text);
    };
    if (sourceKind() == SourceKind::Header)
        return say(QStringLiteral("Проверка на тестах: заголовочный файл не запускается. "
                                  "Выберите тип файла С или С++."));
    if (CurrentFile.isEmpty())
        return say(QStringLiteral("Проверка на тестах: сначала сохраните программу в файл"));

    // Saved as the compile command saves, in the document's folder.
    enterSourceDirectory();
    SaveCurrentFile();

    const QString source = SourceNames::sourceName(CurrentFile);
    const Language language = sourceKind() == SourceKind::C ? Language::C : Language::Cpp;
    const QString base = SourceNames::baseName(source, language);
    const QString folder = QDir::currentPath();
    const QList<TestDiscovery::TestCase> tests = TestDiscovery::discover(folder, source);
    if (tests.isEmpty()) {
        const QString stem = TestDiscovery::stemOf(source);
        return say(QStringLiteral("Тесты не найдены: положите рядом с «%1» файлы %2.in и %2.out "
                                  "(и %2.1.in, %2.1.out…) или папку %2.tests с файлами 1.in, 1.out…")
                       .arg(source, stem));
    }
    if (const QString refusal = OutputGuard::refusal(source, base, OutputGuard::probe(base));
        !refusal.isEmpty())
        return say(refusal);

    LimitedRun::Limits limits;
    limits.timeMs = CheckSettings::timeLimitMs();
    panel->start({folder, source, base, language, tests, limits});
}
