// Linked into every program of the Windows build: the standard streams, and every file a program
// opens, in binary mode. Windows' C runtime starts them in text mode, which would turn "\n" into
// CR LF; a program then reads and writes the very bytes it does on Linux.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

#include <initializer_list>

namespace {

const bool binary_stdio = [] {
  _fmode = _O_BINARY;
  for (FILE* stream : {stdin, stdout, stderr}) (void)_setmode(_fileno(stream), _O_BINARY);
  return true;
}();

}  // namespace
