# Doxygen input filter for the public headers. The comment block that opens
# a header (its contract: conventions, tolerances, what is left unwritten)
# becomes the file's documentation, shown exactly as written: it is turned
# into one /** @verbatim ... @endverbatim */ block whose last line, in place of
# `#pragma once`, carries the @file command. No line moves, so Doxygen's
# warnings and "definition at line" references stay exact.
function flush() {
    if (held != "") {
        print held
    }
}
NR == 1 && /^\/\// && !/^\/\/\// {
    opening = 1
}
opening && /^\/\// {
    flush()
    text = $0
    sub(/^\/\/ ?/, "", text)
    if (text == "") {
        text = " " # an empty line would be dropped from the block
    }
    held = (NR == 1 ? "/** @verbatim " : "") text
    next
}
opening {
    print held " @endverbatim"
    held = ""
    opening = 0
    if ($0 ~ /^#pragma once/) {
        print "@file */"
        next
    }
    print "*/"
    next
}
NR == 1 && /^#pragma once/ {
    print "/// @file"
    next
}
{
    print
}
