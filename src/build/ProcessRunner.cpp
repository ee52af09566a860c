// Process runner.
#include "build/ProcessRunner.h"

// The console choice is fixed here; nothing changes it afterwards.
ProcessRunner::ProcessRunner(Console console, QObject *parent) : QObject(parent), m_console(console) {}

ProcessRunner::~ProcessRunner() = default;

// Empties only the parameter list; the stored command line is kept.
void ProcessRunner::clearParameters() { m_parameters.clear(); }

void ProcessRunner::setCommandLine(const QString &commandLine) { m_commandLine = commandLine; }

void ProcessRunner::start() {}

void ProcessRunner::waitForExit() {}
