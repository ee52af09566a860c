// Writes the benchmark sources into a folder: C++ of about 200 lines, 1 MB, 10 MB and 50 MB
// (functions, comments, strings, preprocessor lines, Russian text in UTF-8), and a 10 MB copy in CP1251.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One block of code as pupils write it; n makes every block's names and numbers differ.
std::string block(long n)
{
    const std::string k = std::to_string(n);
    return "/* Функция " + k + ": считает сумму элементов массива,\n"
           "   которые больше порога LIMIT_" + k + ". */\n"
           "#define LIMIT_" + k + " " + std::to_string(n % 997) + "\n"
           "static int sum_" + k + "(const int *a, int n)\n"
           "{\n"
           "    int s = 0; // сумма\n"
           "    for (int i = 0; i < n; ++i) {\n"
           "        if (a[i] > LIMIT_" + k + ")\n"
           "            s += a[i] * " + k + ";\n"
           "        else\n"
           "            s -= 0x" + std::to_string(n % 256) + ";\n"
           "    }\n"
           "    printf(\"sum_%d = %d\\n\", " + k + ", s);\n"
           "    return s;\n"
           "}\n"
           "#ifdef DEBUG\n"
           "const char *name_" + k + " = \"функция \\\"sum\\\" номер " + k + "\";\n"
           "#endif\n"
           "\n";
}

const std::string kHead = "// Сгенерированная программа для замеров.\n"
                          "#include <stdio.h>\n"
                          "#include <stdlib.h>\n"
                          "\n";

const std::string kTail = "int main()\n"
                          "{\n"
                          "    int a[] = {1, 2, 3, 4, 5};\n"
                          "    printf(\"%d\\n\", sum_0(a, 5));\n"
                          "    return 0;\n"
                          "}\n";

// Cyrillic letters of UTF-8 as CP1251 bytes; the generated text holds no other non-ASCII characters.
std::string toCp1251(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        if (code >= 0x410 && code <= 0x44F)
            out += char(0xC0 + (code - 0x410));
        else if (code == 0x451)
            out += char(0xB8);
        else if (code == 0x401)
            out += char(0xA8);
        else
            out += '?';
    }
    return out;
}

// Blocks are added until the encoded text reaches the size in bytes, or the number of lines.
std::string source(long bytes, long lines, std::string (*encode)(const std::string &))
{
    std::string text = encode(kHead);
    const std::string tail = encode(kTail);
    long n = 0;
    auto lineCount = [&] { return long(std::count(text.begin(), text.end(), '\n')); };
    while (bytes > 0 ? long(text.size() + tail.size()) < bytes : lineCount() + 6 + 19 <= lines)
        text += encode(block(n++));
    return text + tail;
}

std::string asIs(const std::string &utf8) { return utf8; }

void write(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "FixtureGen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: FixtureGen FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    constexpr long MB = 1024 * 1024;
    write(dir + "/small.cpp", source(0, 200, asIs));
    write(dir + "/1mb.cpp", source(1 * MB, 0, asIs));
    write(dir + "/10mb.cpp", source(10 * MB, 0, asIs));
    write(dir + "/10mb-cp1251.cpp", source(10 * MB, 0, toCp1251));
    write(dir + "/50mb.cpp", source(50 * MB, 0, asIs));
    return 0;
}
