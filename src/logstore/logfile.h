// The log file: append, read by number, rewrite in place, re-read at start-up and after a pack.
#pragma once
#include <string>
#include <string_view>

#include "cfg/logrec.h"

namespace kob {

struct kobctx;

// The operations that read one record by number; each opens the file its own way and stops the
// program with its own messages.
enum class logreader { lognget, logfind, getdat_dsp, kobedit, corr_listline };

// Record n of the log file as the reader gives it: the line with its "\n" (at most 201
// characters), or for corr_listline exactly the 200 columns. Any failure is fatal.
std::string logread(kobctx& k, logreader op, int n);
inline std::string lognget(kobctx& k, int n) { return logread(k, logreader::lognget, n); }

// Writes r as record logcount (the caller has raised logcount), flushed and synced to disk,
// then builds its dupetable entry, which is where the capacity stops the program.
void logappend(kobctx& k, logrec& r);
// Rewrites record n in place and rebuilds its dupetable entry.
void logupdate(kobctx& k, int n, logrec& r);
// logcount and the whole dupetable from the file; a missing file is an empty log.
void logreread(kobctx& k);
// The start-up step: allocates the dupetable and its work copy, shows the loading line, reads.
void logload(kobctx& k);

}  // namespace kob
