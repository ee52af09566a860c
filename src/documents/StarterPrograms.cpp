// The starter programs exactly as the pupil sees them in the editor.
#include "documents/StarterPrograms.h"

namespace StarterPrograms {

// The greeting ends in the Cyrillic С; the C in the comment is Latin.
QByteArrayList cProgram()
{
    return {
        "//Шаблон C",
        "#include <stdio.h>",
        " int main(){",
        "    printf(\"Добро пожаловать в язык программирования С\");",
        "    char ch; scanf(\"%s\",&ch);",
        "    return 0;",
        " }",
        "",
    };
}

// "С++-программа" starts with the Cyrillic С; the line with "using" ends in one space.
QByteArrayList cppProgram()
{
    return {
        "//Шаблон C++",
        " #include <iostream>",
        " using namespace std; ",
        " int main(){",
        "    cout << \"Это моя первая С++-программа.\";",
        "    char ch;",
        "    cin >> ch;",
        "    return 0;",
        " }",
        "",
    };
}

QByteArray fileBytes(const QByteArrayList &program)
{
    QByteArray out;
    for (const QByteArray &line : program)
        out += line + '\n';
    return out;
}

} // namespace StarterPrograms
