#pragma once
// Where the installed program finds its data: the path from its own directory (bin) to the data
// directory (share). The build sets it from its install directories.

#ifndef STEMPELIX_DATADIR_FROM_BINDIR
#define STEMPELIX_DATADIR_FROM_BINDIR "../share"
#endif
