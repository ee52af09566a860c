// Modal error report and message box, and the command guards.
#include "app/ErrorReport.h"

#include "common/TavoError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <exception>

namespace ErrorReport {
namespace {

// Each sink is a function-local static, created empty on first use; report and message test it for
// emptiness before falling back to a real box, so tests only need to set one.
Sink &reportSink()
{
    static Sink sink;
    return sink;
}

Sink &messageSink()
{
    static Sink sink;
    return sink;
}

// This is null when no window of the program has focus; the box is then shown without a parent.
QWidget *activeParent()
{
    return QApplication::activeWindow();
}

} // namespace

void setReportSink(Sink sink)
{
    reportSink() = std::move(sink);
}
void setMessageSink(Sink sink)
{
    messageSink() = std::move(sink);
}

void report(const QString &message)
{
    if (reportSink()) {
        reportSink()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), message, QMessageBox::NoButton,
                    activeParent());
    box.setInformativeText(QStringLiteral("Можно продолжить работу или завершить программу. "
                                          "Несохранённые изменения при завершении пропадут."));
    QPushButton *goOn = box.addButton(QStringLiteral("Продолжить работу"), QMessageBox::AcceptRole);
    QPushButton *quit = box.addButton(QStringLiteral("Завершить программу"), QMessageBox::DestructiveRole);
    // Enter and Escape both choose to go on working, so only a click on the quit button ends the
    // program.
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    // std::exit ends the process without returning to the event loop, so objects on the stack,
    // this box included, are not destroyed.
    if (box.clickedButton() == quit)
        std::exit(1);
}

void message(const QString &text)
{
    if (messageSink()) {
        messageSink()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok,
                    activeParent());
    box.exec();
}

void guarded(Guard guard, const std::function<void()> &command, const QString &ownMessage)
{
    QString failure;
    try {
        command();
        return;
    } catch (const TavoError &e) {
        failure = e.message();
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("Недостаточно памяти для выполнения команды.");
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Неизвестная ошибка.");
    }
    // Only a failed command reaches this point; with OwnMessage the caught text is dropped, and an
    // empty box text is shown when the caller passed no ownMessage.
    switch (guard) {
    case Guard::Silent:
        break;
    case Guard::Report:
        report(failure);
        break;
    case Guard::OwnMessage:
        message(ownMessage);
        break;
    }
}

} // namespace ErrorReport
