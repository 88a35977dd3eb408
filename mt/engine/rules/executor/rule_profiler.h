// The rule diagnostics: four process-wide text files in the rule log
// folder, written while the "RULESLOG" switch of the engine's command line
// holds a value (CRuleExecutor::RunWithProfiler opens them at the start of
// a run and closes them at its end):
//   ruleprofilerlog.txt  "%i\t%s %s\t%s\n": sentence number, procedure,
//                        rule number right-aligned in three characters,
//                        node label; one line per successful rule
//   vframelog.txt        the same form, one line per changed verb
//   sentencelog.txt      "%i\t%s\t%s\n": sentence number, the sentence cut
//                        to 80 characters ("..." after 76), the sentence
//                        cut to 4096 (after 4092); apostrophes become the
//                        byte 0xB4, double quotes "|"
//   sentenceID.txt       the last sentence number in decimal; read once
//                        per process and rewritten for every logged run
// They hold client sentences, so they are created readable and writable
// by the owner only. A file that cannot be opened is skipped.
//
// Not thread-safe: written from inside the serialised engine calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

// The folder the log files are made in, given once by the rule engine's
// owner; until then the first folder of root 0 of the file-space registry
// (the engine's data folder), or the current directory without one.
void SetRuleLogFolder(const MTBase::CStrDyn& folder);
// The full name of the file `name` in the rule log folder (the bare name
// when there is no folder).
std::string RuleLogFilePath(const char* name);

// Opens the named file for appending in `folder`, or in the log folder
// when `folder` is empty, creating it readable and writable by the owner
// only; null when it cannot be had.
std::FILE* OpenRuleLogFile(const char* name, const MTBase::CStrDyn& folder);

// Whether the per-rule log is open, and one line of it (flushed).
bool RuleProfilerLogOpen();
void WriteRuleProfilerLine(const MTBase::CStrDyn& procedure, int32_t number,
                           const MTBase::CStrDyn& label);

// Whether the verb-frame log is open, and one line of it (flushed); nothing while it is closed.
bool RuleVerbFrameLogOpen();
void WriteVerbFrameLine(const MTBase::CStrDyn& procedure, int32_t number,
                        const MTBase::CStrDyn& verb);

// The sentence number of the process (0 until the first logged run).
int32_t GetRuleSentenceNumber();
