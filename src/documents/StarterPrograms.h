// The two complete first programs that a pupil starts from, as lines of text.
#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace StarterPrograms {

// The lines of each program, the empty last line included.
QByteArrayList cProgram();
QByteArrayList cppProgram();

// A program as the file first.cpp holds it: every line followed by LF, the last one included.
QByteArray fileBytes(const QByteArrayList &program);

} // namespace StarterPrograms
