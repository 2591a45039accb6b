// The lines of the legacy text records: one to six numbers, each written as
// "%lf" writes it in the C locale, one blank between them, the line ended by
// '\n'. The line kinds and the records built from them are described once,
// in the "Text records" section of <korvel/legacy/points.h>.
//
// Numbers are written and read with C conventions whatever the global or the
// calling thread's locale: a decimal point, never a comma, and no grouping.
// The functions only write to or read from the stream at its current
// position; they never open, seek, flush or close it.
#pragma once

#include <cstdio>

namespace korvel::legacy {

/// Writes one line of one, two, three, four or six numbers
/// ("%lf\n", "%lf %lf\n", ..., "%lf %lf %lf %lf %lf %lf\n"). True when the
/// stream accepted the whole line; false when the formatted write reported an
/// error. A buffered stream may accept a line that a later flush fails to
/// deliver: that failure is reported by the caller's flush or close.
bool WriteLine(std::FILE* stream, double a);
bool WriteLine(std::FILE* stream, double a, double b);
bool WriteLine(std::FILE* stream, double a, double b, double c);
bool WriteLine(std::FILE* stream, double a, double b, double c, double d);
bool WriteLine(std::FILE* stream, double a, double b, double c, double d, double e, double f);

/// Reads one line with the same format as the matching WriteLine, storing
/// each number into its field in order. Every blank and the newline of the
/// format skip any amount of white space (none included), so the numbers may
/// be arranged over lines at will, and exponent notation, "inf" and "nan" are
/// read as the C library reads them. True when every field was read; false
/// when a number was missing or unreadable, in which case that field and the
/// ones after it keep their values and the stream stays where reading
/// stopped.
bool ReadLine(std::FILE* stream, double* a);
bool ReadLine(std::FILE* stream, double* a, double* b);
bool ReadLine(std::FILE* stream, double* a, double* b, double* c);
bool ReadLine(std::FILE* stream, double* a, double* b, double* c, double* d);
bool ReadLine(std::FILE* stream, double* a, double* b, double* c, double* d, double* e, double* f);

} // namespace korvel::legacy
