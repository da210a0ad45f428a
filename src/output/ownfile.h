// Whether a file an output is about to replace is one of this program's outputs. A KOB.CFG
// passed around between operators may name any path for an output (JAL=, JAC=, JAM=, the log
// beside which the exports go): a file there that an output did not write is replaced only when
// the operator says so.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "output/exportkind.h"
#include "term/term.h"

namespace kob {

// The forms of output files, each known by the first bytes it writes.
enum class outform { sheets, email, dupelist, multlist, adif, adx, cabrillo, csv, r2 };

// How many first bytes of a file tell its form.
inline constexpr size_t outform_head = 64;

// Whether head (a file's first bytes) begins as a file of the form does.
bool outform_begins(outform form, std::string_view head);
// The forms an F19 output name takes: JAL= holds the sheets or the electronic log.
std::initializer_list<outform> jal_forms();

// The form an export writes.
outform export_form(exportkind kind);

// True when the host path names a regular file that is not empty and whose first bytes are those
// of none of the forms: replacing it would lose a file this program did not write.
bool foreign_file(const std::string& path, std::initializer_list<outform> forms);

// The question before a foreign file is replaced, naming it; true when the operator chose to
// replace it. Files that are not foreign are not asked about.
bool replace_asked(term& t, const std::string& path, std::initializer_list<outform> forms);

// The message of a command-line run that refuses to replace a foreign file.
std::string foreign_refusal(const std::string& path);

}  // namespace kob
