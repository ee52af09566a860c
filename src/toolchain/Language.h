// The two languages that the build commands know: C (gcc, cut of 2 bytes) and C++ (g++, cut of 4).
#pragma once

enum class Language { C, Cpp };
