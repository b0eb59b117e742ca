// Hot loops of the readers get a second build for newer x86-64 processors
// (BMI and AVX2: fewer instructions a line of text), picked when the program
// loads; other processors, systems and compilers run the plain one.
#pragma once

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define PW_HOT_CLONES __attribute__((target_clones("default", "arch=x86-64-v3")))
#else
#define PW_HOT_CLONES
#endif
